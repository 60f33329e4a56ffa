/*
 * Runs delayed calls and object tweens from one list of entries. The scheduling methods append an
 * entry through Add and give back a handle that finds the entry again by id. Update advances the
 * entries in order, runs their callbacks and then removes the finished and cancelled ones.
 * Cancelling sets a flag, and the entry itself goes at the end of the next Update. Entries
 * scheduled while Update runs wait in `added`, so that `entries` does not grow or move under the
 * loop.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace scramble {

namespace {
// Maps linear progress to eased progress, leaving 0 at 0 and 1 at 1. At t = 0.25 Linear gives
// 0.25, InOutQuad 2 * 0.0625 = 0.125 and OutQuad 1 - 0.5625 = 0.4375.
float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutQuad:
        default:
            return 1 - (1 - t) * (1 - t);
    }
}
}  // namespace

// The handle looks its entry up by id because entries move between vectors. On a default handle,
// or once the entry has been erased, this does nothing.
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (tweens)
        if (auto* e = tweens->FindEntry(id)) e->onComplete = std::move(fn);
    return *this;
}

// Apply reads the ease afresh on each update, so changing it halfway through a tween can make the
// object jump.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (tweens)
        if (auto* e = tweens->FindEntry(id)) e->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SurviveCancelAll() {
    if (tweens)
        if (auto* e = tweens->FindEntry(id)) e->survivesCancelAll = true;
    return *this;
}

// The pointer holds until its list grows or is purged, so use it at once and do not store it.
// Cancelled entries are still found until the purge.
Tweens::Entry* Tweens::FindEntry(uint32_t id) {
    for (auto* list : {&added, &entries})
        for (auto& e : *list)
            if (e.id == id) return &e;
    return nullptr;
}

// The reference is good until the next Add. A negative duration becomes 0, which finishes on the
// entry's first update.
Tweens::Entry& Tweens::Add(Kind kind, SceneObject* object, float duration) {
    auto& list = updating ? added : entries;
    Entry e;
    e.id = nextId++;
    e.kind = kind;
    // Kept apart from the reference, since an empty reference alone could mean either "never
    // bound" or "object destroyed".
    e.bound = object != nullptr;
    e.object = object;
    e.duration = std::max(0.0f, duration);
    list.push_back(std::move(e));
    return list.back();
}

TweenHandle Tweens::DelayedCall(float delay, std::function<void()> fn, SceneObject* bound) {
    Entry& e = Add(Kind::Call, bound, 0);
    e.delay = std::max(0.0f, delay);
    e.call = std::move(fn);
    return {this, e.id};
}

TweenHandle Tweens::Move(SceneObject& object, const Vec3& target, float duration) {
    Entry& e = Add(Kind::Move, &object, duration);
    e.to = target;
    return {this, e.id};
}

TweenHandle Tweens::MoveY(SceneObject& object, float y, float duration) {
    Entry& e = Add(Kind::MoveY, &object, duration);
    e.to = {0, y, 0};
    return {this, e.id};
}

TweenHandle Tweens::Rotate(SceneObject& object, const Vec3& euler, float duration) {
    Entry& e = Add(Kind::Rotate, &object, duration);
    e.toRot = Quat::Euler(euler);
    return {this, e.id};
}

TweenHandle Tweens::RotateLocalX(SceneObject& object, float degrees, float duration) {
    Entry& e = Add(Kind::RotateLocalX, &object, duration);
    e.to = {degrees, 0, 0};
    return {this, e.id};
}

// Flags instead of erasing, because a callback may call this while Update walks the list.
// Completion callbacks of cancelled entries do not run.
void Tweens::Cancel(SceneObject& object) {
    for (auto* list : {&entries, &added})
        for (auto& e : *list)
            if (e.bound && e.object.Get() == &object) e.cancelled = true;
}

void Tweens::Cancel(uint32_t id) {
    if (auto* e = FindEntry(id)) e->cancelled = true;
}

void Tweens::CancelAll() {
    for (auto* list : {&entries, &added})
        for (auto& e : *list) e.cancelled = e.cancelled || !e.survivesCancelAll;
}

bool Tweens::IsTweening(const SceneObject& object) const {
    for (const auto* list : {&entries, &added})
        for (const auto& e : *list)
            if (!e.cancelled && e.bound && e.object.Get() == &object) return true;
    return false;
}

size_t Tweens::Count() const {
    size_t n = 0;
    for (const auto* list : {&entries, &added})
        for (const auto& e : *list) n += e.cancelled ? 0 : 1;
    return n;
}

void Tweens::Begin(Entry& e) {
    // Tweens start from wherever the object is on their first frame, as a later tween on the same
    // object would expect.
    e.begun = true;
    SceneObject* o = e.object.Get();
    if (!o) return;
    switch (e.kind) {
        case Kind::Move:
            e.from = o->transform.Position();
            break;
        case Kind::MoveY:
            e.from = o->transform.Position();
            break;
        case Kind::Rotate:
            e.fromRot = o->transform.Rotation();
            break;
        case Kind::RotateLocalX:
            e.from = o->transform.LocalEulerAngles();
            break;
        case Kind::Call:
            break;
    }
}

void Tweens::Apply(Entry& e, float t) {
    SceneObject* o = e.object.Get();
    if (!o) return;
    float k = Eased(e.ease, t);
    switch (e.kind) {
        case Kind::Move:
            o->transform.SetPosition(Lerp(e.from, e.to, k));
            break;
        case Kind::MoveY: {
            // x and z are read afresh, so other code can move the object sideways while its height
            // is tweened.
            Vec3 p = o->transform.Position();
            p.y = e.from.y + (e.to.y - e.from.y) * k;
            o->transform.SetPosition(p);
            break;
        }
        case Kind::Rotate:
            o->transform.SetRotation(Slerp(e.fromRot, e.toRot, k));
            break;
        case Kind::RotateLocalX: {
            // Shortest way round, so that 330 -> 0 turns by +30 and not by -330.
            float from = e.from.x;
            // For 330 to 0: 0 - 330 + 540 = 210, less 180 is +30. For 10 to 350: 880 mod 360 =
            // 160, less 180 is -20. An exact half turn gives -180.
            float delta = std::fmod(e.to.x - from + 540.0f, 360.0f) - 180.0f;
            o->transform.SetLocalEulerAngles({from + delta * k, e.from.y, e.from.z});
            break;
        }
        case Kind::Call:
            break;
    }
}

void Tweens::Update(float dt) {
    updating = true;
    // Add writes to `added` while `updating` is set, so this count and references into `entries`
    // hold through the callbacks.
    size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries[i].cancelled) continue;
        // Bound entries go with their object.
        if (entries[i].bound && !entries[i].object) {
            entries[i].cancelled = true;
            continue;
        }
        if (entries[i].kind == Kind::Call) {
            entries[i].elapsed += dt;
            // The tolerance lets summed frame steps that fall a rounding error short of the delay
            // still count as due.
            if (entries[i].elapsed + 1e-6f < entries[i].delay) continue;
            entries[i].cancelled = true;  // done; mark first so a callback's CancelAll cannot re-run it
            auto fn = std::move(entries[i].call);
            auto done = std::move(entries[i].onComplete);
            if (fn) fn();
            if (done) done();
            continue;
        }
        Entry& e = entries[i];
        // The start is captured before time is added, so the first update already moves the object
        // by one `dt`.
        if (!e.begun) Begin(e);
        e.elapsed += dt;
        // A zero duration goes straight to the end value and avoids the division.
        float t = e.duration > 0 ? std::min(1.0f, e.elapsed / e.duration) : 1.0f;
        Apply(e, t);
        if (t >= 1.0f) {
            // Marked before the callback, so that IsTweening no longer counts this tween when the
            // callback asks.
            e.cancelled = true;
            auto done = std::move(e.onComplete);
            if (done) done();
        }
    }
    updating = false;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.cancelled; }),
                  entries.end());
    // New entries join after the purge with their ids unchanged, so their handles keep working.
    // Those cancelled during the same update are dropped here.
    for (auto& e : added)
        if (!e.cancelled) entries.push_back(std::move(e));
    added.clear();
}

}  // namespace scramble
