#pragma once
// The tweening facility: delayed calls, move, height and rotation tweens, cancel by object,
// cancel-all and the is-tweening query. The default easing is ease-out quadratic.
//
// A delayed call bound to an object is dropped if the object is destroyed before it is due, and is
// cancelled with the object's tweens; an unbound call runs whatever happens to the objects it reads,
// so it must check them itself. Tweens run after the timed sequences each frame, on game time; a
// callback scheduled from inside another callback is first due in the next frame at the earliest.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/scene/Ref.h"

namespace scramble {

class SceneObject;

enum class Ease { OutQuad, Linear, InOutQuad };

class Tweens;

/// A handle to a scheduled tween or call, for chaining a completion callback.
class TweenHandle {
public:
    TweenHandle() = default;
    /// Runs `fn` once when the tween completes (not when it is cancelled).
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& SetEase(Ease ease);
    /// Lets the tween run on through CancelAll (Cancel by object or id, and the bound object's
    /// destruction, still stop it). For what an object finishes on its own account whatever else
    /// is cut short: a contestant coming back from a fall, an effect putting itself away.
    TweenHandle& SurviveCancelAll();
    uint32_t Id() const { return id; }

private:
    friend class Tweens;
    TweenHandle(Tweens* t, uint32_t i) : tweens(t), id(i) {}
    Tweens* tweens = nullptr;
    uint32_t id = 0;
};

class Tweens {
public:
    /// Calls `fn` after `delay` seconds. With a bound object the call is dropped when the object is
    /// destroyed first, and Cancel(object) cancels it.
    TweenHandle DelayedCall(float delay, std::function<void()> fn, SceneObject* bound = nullptr);
    /// Moves the object's world position to `target` over `duration` seconds.
    TweenHandle Move(SceneObject& object, const Vec3& target, float duration);
    /// Moves only the world y coordinate.
    TweenHandle MoveY(SceneObject& object, float y, float duration);
    /// Turns the object's world rotation to the Euler angles `euler` (degrees).
    TweenHandle Rotate(SceneObject& object, const Vec3& euler, float duration);
    /// Turns the local x Euler angle to `degrees`, keeping the local y and z angles.
    TweenHandle RotateLocalX(SceneObject& object, float degrees, float duration);

    /// Cancels every tween and delayed call bound to `object`.
    void Cancel(SceneObject& object);
    void Cancel(uint32_t id);
    /// Cancels every pending tween and delayed call of the game, except those that survive it.
    void CancelAll();
    /// True while a tween or delayed call bound to `object` is pending.
    bool IsTweening(const SceneObject& object) const;
    size_t Count() const;

    /// Advances every tween by `dt` seconds of game time. Frame thread, once per frame.
    void Update(float dt);

private:
    friend class TweenHandle;
    enum class Kind : uint8_t { Call, Move, MoveY, Rotate, RotateLocalX };
    struct Entry {
        uint32_t id;
        Kind kind;
        bool bound;
        bool cancelled = false;
        bool begun = false;
        bool survivesCancelAll = false;
        Ease ease = Ease::OutQuad;
        Ref<SceneObject> object;
        float delay = 0;
        float duration = 0;
        float elapsed = 0;
        Vec3 from, to;
        Quat fromRot, toRot;
        std::function<void()> call;
        std::function<void()> onComplete;
    };
    Entry& Add(Kind kind, SceneObject* object, float duration);
    Entry* FindEntry(uint32_t id);
    void Begin(Entry& e);
    void Apply(Entry& e, float t);
    std::vector<Entry> entries;
    std::vector<Entry> added;  // scheduled during Update; joins after it
    uint32_t nextId = 1;
    bool updating = false;
};

}  // namespace scramble
