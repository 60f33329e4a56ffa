/*
 * Folds the game's state into one 64-bit number. StateHash feeds the clock, the managers' figures
 * and then the scene tree through a single Fnv, whose running value depends on the order of the
 * bytes. Adding, dropping or reordering a field therefore changes the result for the same game,
 * and hashes taken before and after such a change cannot be compared.
 */
#include "app/StateHash.h"

#include <cstring>
#include <string_view>

#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerManager.h"

namespace scramble {

namespace {
class Fnv {
public:
    void Bytes(const void* data, size_t size) {
        // Xor comes before the multiplication, which is what makes this FNV-1a; the product wraps
        // at 64 bits.
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void Add(const T& v) {
        // Hashes the object's raw bytes, so it suits plain values without padding or pointers.
        Bytes(&v, sizeof v);
    }
    void Add(std::string_view text) {
        Bytes(text.data(), text.size());
        // The closing zero keeps neighbouring texts apart: "ab" then "c" differs from "a" then
        // "bc".
        Add(uint8_t(0));
    }
    // Bit patterns, so that a difference in the last place shows; -0 and +0 are the same place.
    void Add(float f) {
        if (f == 0) f = 0;
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(bits);
    }
    void Add(const Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t value = 0xcbf29ce484222325ull;
};

void AddTree(Fnv& hash, const Transform& t) {
    const SceneObject& o = t.Object();
    // The conversion matters: a std::string would match the template overload and hash its
    // internal pointers instead of its text.
    hash.Add(std::string_view(o.name));
    hash.Add(uint8_t(o.ActiveSelf()));
    hash.Add(t.Position());
    Quat q = t.Rotation();
    hash.Add(q.x);
    hash.Add(q.y);
    hash.Add(q.z);
    hash.Add(q.w);
    // Parents come before children, and siblings count in their order.
    for (const Transform* child : t.Children()) AddTree(hash, *child);
}
}  // namespace

uint64_t StateHash(Engine& engine) {
    Fnv hash;
    hash.Add(engine.GetTime().frameCount);
    hash.Add(engine.GetTime().time);
    if (RankManager* rank = RankManager::Existing()) {
        // A manager that does not exist adds nothing.
        for (int v : {rank->qualifiedPlayers, rank->maxQualifiedPlayers, rank->eliminatedPlayers,
                      rank->maxEliminatedPlayers, rank->totalPlayers})
            hash.Add(v);
        for (bool b : {rank->isEndGame, rank->isPlayerQualified, rank->playerEliminated, rank->isWaiting})
            hash.Add(uint8_t(b));
        hash.Add(rank->waitTimer);
    }
    if (StageManager* stages = StageManager::Existing()) {
        hash.Add(stages->currentStage);
        hash.Add(uint8_t(stages->hasStarted));
        hash.Add(stages->timer);
    }
    if (PlayerManager* player = PlayerManager::Existing())
        for (int v : {player->money, player->experience, player->level, player->winCount}) hash.Add(v);
    for (const Transform* root : engine.GetScene().RootTransforms()) AddTree(hash, *root);
    return hash.value;
}

}  // namespace scramble
