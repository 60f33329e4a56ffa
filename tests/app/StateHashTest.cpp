// The golden determinism checks. A seeded game, played through the menus, the joining screen and into
// its first round, must reach a pinned state on every build, compiler and standard library; and two
// games played one after the other in one process must not differ, so that no state outlives a game.
#include "app/StateHash.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

// Long enough to pass the joining screen, the announcement and the count-down and run a while.
constexpr double kSeconds = 30;

struct Played {
    uint64_t hash = 0;
    bool reachedARound = false;
};

Played Play(uint64_t seed, const std::string& player = "auto") {
    testing::TempDir temp;
    AppOptions options;
    options.headless = true;
    options.testing = true;
    options.seed = seed;
    options.player = player;
    options.seconds = kSeconds;
    options.dataDir = temp.Path();
    GameApp app(options);
    EXPECT_TRUE(app.Boot().Ok());
    std::ostringstream out;
    HeadlessRunner runner(app, out);
    EXPECT_EQ(runner.Run(), 0);
    return {StateHash(app.GetEngine()), out.str().find("GO!") != std::string::npos};
}

std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
    return text;
}

struct Pinned {
    uint64_t seed;
    const char* player;
    uint64_t hash;
};

// The state of each game after kSeconds. A change here must be explained in the commit that makes it.
constexpr Pinned kPinned[] = {
    {11, "auto", 0x46c6692e799f3da0},
    {12, "auto", 0xb3ea22bfc854de3e},
    {3, "idle", 0x1e92e50bdc5f1c78},
};

void PrintTo(const Pinned& pinned, std::ostream* out) {
    *out << "seed " << pinned.seed << ", " << pinned.player;
}

class PinnedStateHash : public ::testing::TestWithParam<Pinned> {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_P(PinnedStateHash, SeededGameReachesItsPinnedState) {
    const Pinned& pinned = GetParam();
    Played run = Play(pinned.seed, pinned.player);
    EXPECT_TRUE(run.reachedARound) << "the run ended before its first round began";
    EXPECT_EQ(Hex(run.hash), Hex(pinned.hash))
        << "seed " << pinned.seed << ", " << pinned.player << " player, after " << kSeconds << " s: "
        << "the simulation of a seeded game changed. If that is meant, say in the commit what changed it "
        << "(which rule, draw or order) and update its line in kPinned in the same commit:\n    {"
        << pinned.seed << ", \"" << pinned.player << "\", " << Hex(run.hash) << "},\n"
        << "If it is not meant, something made the game depend on more than its seed and inputs.";
}

INSTANTIATE_TEST_SUITE_P(Seeds, PinnedStateHash, ::testing::ValuesIn(kPinned),
                         [](const ::testing::TestParamInfo<Pinned>& info) {
                             return std::string(info.param.player) == "auto"
                                        ? "Seed" + std::to_string(info.param.seed) + "Autopilot"
                                        : "Seed" + std::to_string(info.param.seed) + "IdlePlayer";
                         });

// CTest runs every case in a process of its own, so only this case sees two games in one process: a
// cache or counter that outlives a game shows as a second run unlike the first.
TEST(StateHash, ASecondGameInTheSameProcessReachesTheSameStateAsTheFirst) {
    Log::SetEcho(false);
    Played first = Play(11);
    EXPECT_TRUE(first.reachedARound) << "the run ended before its first round began";
    EXPECT_EQ(Play(11).hash, first.hash);
    // The fingerprint does tell runs apart.
    EXPECT_NE(Play(12).hash, first.hash);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace scramble
