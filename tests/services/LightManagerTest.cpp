#include "services/LightManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "ServiceFixture.h"
#include "platform/scene/Scene.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

class LightManagerTest : public testing::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseShipped("Managers/LightManager");
        // The scene's light hangs under a turned parent, so only a world rotation points it right.
        SceneObject& rig = scene().CreateObject("Rig");
        rig.transform.SetEulerAngles({0, 45, 30});
        SceneObject& lightObject = scene().CreateObject("Directional Light", &rig.transform);
        light = &lightObject.AddComponent<Light>();
        light->shadows = LightShadows::Soft;
        lights = LightManager::Instance();
        ASSERT_NE(lights, nullptr);
    }

    Light* light = nullptr;
    LightManager* lights = nullptr;
};

TEST_F(LightManagerTest, FindsTheSceneLightByNameAtCreation) {
    EXPECT_EQ(lights->directionalLight.Get(), light);
}

struct SetUpCase {
    const char* name;
    void (LightManager::*adjust)();
    LightShadows shadows;
    Vec3 direction;
};

class LightSetUpTest : public LightManagerTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(LightSetUpTest, EachSetUpSetsTheShadowsAndWhereTheLightPoints) {
    const SetUpCase& setUp = GetParam();
    light->shadows = setUp.shadows == LightShadows::Soft ? LightShadows::None : LightShadows::Soft;

    // Through std::invoke: GCC 12's vptr sanitizer misreads `(member->*operation)()` inside a
    // test body and stops the run with a false "member access within null pointer".
    std::invoke(setUp.adjust, lights);

    EXPECT_EQ(light->shadows, setUp.shadows);
    Vec3 forward = light->GetTransform().Forward();
    EXPECT_NEAR(forward.x, setUp.direction.x, 1e-5f);
    EXPECT_NEAR(forward.y, setUp.direction.y, 1e-5f);
    EXPECT_NEAR(forward.z, setUp.direction.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, LightSetUpTest,
    ::testing::Values(SetUpCase{"Start", &LightManager::AdjustLightStart, LightShadows::None, {0, -1, 0}},
                      SetUpCase{"Joining", &LightManager::AdjustLightJoining, LightShadows::Soft, {0, -1, 0}},
                      SetUpCase{"Rank", &LightManager::AdjustLightRank, LightShadows::None, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scramble
