#include "platform/mover/GroundDetector.h"

#include "platform/scene/FieldRules.h"

#include "platform/core/Log.h"
#include "platform/mover/CharacterMover.h"

namespace scramble {

namespace {
// How far the debugging probe looks for ground that is too far below to count.
constexpr float kLogProbe = 1.0f;
}  // namespace

bool GroundDetector::DetectGround(GroundInfo& info) {
    if (!mover) mover = Object().GetComponent<CharacterMover>();
    CharacterMover* m = mover.Get();
    if (!m || !m->Prepare()) return false;
    float counts = tolerance + CharacterMover::kSkin;
    // Without the log a probe as long as the tolerance gives the same answer and meets fewer objects.
    float probe = getLog ? counts + kLogProbe : counts;
    CharacterMover::SweepHit hit;
    // The log's longer probe weighs the distance found against the tolerance, which wants the
    // sweep's own figure; without it, whether and what the probe finds is all that counts.
    bool found = getLog ? m->SweepDown(m->CapsuleCentre(), probe, hit)
                        : m->ProbeGround(m->CapsuleCentre(), probe, hit);
    if (!found) {
        if (getLog) Log::Write("NOT DETECTED");
        return false;
    }
    if (hit.distance > counts) {
        if (getLog && m->IsFloor(hit.normal)) Log::Write("DOT NOT GROUND");
        return false;
    }
    info.point = hit.point;
    info.normal = hit.normal;
    info.collider = hit.collider;
    info.isOnFloor = m->IsFloor(hit.normal);
    return true;
}

void GroundDetector::Register(ComponentRegistry& registry) {
    registry.Register<GroundDetector>("GroundDetector")
        .Field("tolerance", &GroundDetector::tolerance, Rules::NotNegative())
        .Field("getLog", &GroundDetector::getLog);
}

}  // namespace scramble
