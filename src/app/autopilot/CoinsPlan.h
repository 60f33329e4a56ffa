#pragma once
// The coin arena: to the nearest coin still lying, to the middle when none is left.
#include "app/autopilot/AutopilotPlan.h"

namespace scramble {

class CoinRandom;

class CoinsPlan : public AutopilotPlan {
public:
    CoinsPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random);

    std::optional<AutopilotGoal> Goal(Engine& engine, const Vec3& position, double now) override;

private:
    Ref<CoinRandom> coins;
};

}  // namespace scramble
