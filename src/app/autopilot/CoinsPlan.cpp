/*
 * Steers towards the nearest active coin on the floor plane. The constructor looks up the stage's
 * CoinRandom once, while Goal scans its coin list afresh on each call, so the target changes as
 * soon as a coin goes inactive or another becomes nearer.
 */
#include "app/autopilot/CoinsPlan.h"

#include <limits>

#include "flow/StageObject.h"
#include "obstacles/CoinObject.h"
#include "obstacles/CoinRandom.h"

namespace scramble {

CoinsPlan::CoinsPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random)
    : AutopilotPlan(std::move(course), style, random) {
    if (StageObject* stage = this->course.stage.Get())
        coins = stage->Object().GetComponentInChildren<CoinRandom>();
}

std::optional<AutopilotGoal> CoinsPlan::Goal(Engine&, const Vec3& position, double) {
    // The centre stays the answer when there is no arena or no active coin.
    AutopilotGoal goal{course.centre, 0};
    float best = std::numeric_limits<float>::max();
    if (CoinRandom* arena = coins.Get())
        for (const auto& ref : arena->coinObjects)
            if (CoinObject* coin = ref.Get(); coin && coin->Object().ActiveInHierarchy()) {
                Vec3 at = coin->GetTransform().Position();
                if (float d = autopilot::FlatDistance(at, position); d < best) {
                    best = d;
                    goal.target = at;
                }
            }
    return goal;
}

}  // namespace scramble
