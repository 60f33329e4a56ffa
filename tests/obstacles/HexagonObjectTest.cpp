// The hexagon floor: the group's colour, and hexagons that sink and vanish once the stage runs.
#include "ObstacleCourse.h"
#include "obstacles/HexagonGroupObject.h"
#include "obstacles/HexagonObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerObject.h"

namespace scramble::testing {
namespace {

class HexagonObjectTest : public ObstacleCourse {
protected:
    void SetUp() override {
        ObstacleCourse::SetUp();
        SceneObject& floor = Spawn("Obstacles/HexFloor", {0, 5, 0});
        group = floor.GetComponent<HexagonGroupObject>();
        floor.GetComponentsInChildren<HexagonObject>(hexagons);
        Frame();
    }
    /// Top of a hexagon (the tile is 0.5 high, centred on its position).
    static Vec3 TopOf(HexagonObject& hex) { return hex.GetTransform().Position() + Vec3(0, 0.25f, 0); }
    static bool Gone(HexagonObject& hex) {
        return !hex.Object().GetComponent<Collider>()->IsEnabled() && !hex.Renderer()->IsEnabled();
    }

    HexagonGroupObject* group = nullptr;
    std::vector<HexagonObject*> hexagons;
};

TEST_F(HexagonObjectTest, EveryHexagonOfTheGroupShowsTheGroupColour) {
    ASSERT_GT(hexagons.size(), 40u);
    for (HexagonObject* hex : hexagons) EXPECT_EQ(hex->Renderer()->sharedMaterial, group->material);
}

TEST_F(HexagonObjectTest, AHexagonTouchedBeforeTheStartIgnoresTheTouch) {
    REQUIRE_STATIC_CONTACTS();
    HexagonObject& hex = *hexagons[10];
    float y = hex.GetTransform().Position().y;
    PlayerObject& player = AddPlayer(TopOf(hex) + Vec3(0, 0.05f, 0));
    Simulate(1.0f);
    EXPECT_FALSE(engine().GetTweens().IsTweening(hex.Object()));
    SetStarted(true);
    // Standing on it from before the start is not a new touch.
    Simulate(1.5f);
    EXPECT_FALSE(Gone(hex));
    EXPECT_FLOAT_EQ(hex.GetTransform().Position().y, y);
    EXPECT_GT(player.GetTransform().Position().y, 4.0f);
}

TEST_F(HexagonObjectTest, AfterTheStartATouchedHexagonSinksThenVanishesInPointEightSeconds) {
    REQUIRE_STATIC_CONTACTS();
    SetStarted(true);
    HexagonObject& hex = *hexagons[10];
    float y = hex.GetTransform().Position().y;
    PlayerObject& player = AddPlayer(TopOf(hex) + Vec3(-0.5f, 0.3f, 0));
    ASSERT_TRUE(RunUntil([&] { return engine().GetTweens().IsTweening(hex.Object()); }, 1));
    double touched = Now();
    // A second contestant arriving meanwhile changes nothing.
    AddBot(TopOf(hex) + Vec3(0.5f, 0.3f, 0));
    Simulate(0.16f);
    EXPECT_NEAR(hex.GetTransform().Position().y, y - 0.3f, 1e-3f) << "0.3 down within 0.15 seconds";
    RunUntil([&] { return Gone(hex); }, 1);
    EXPECT_NEAR(Now() - touched, 0.8, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(hex.GetTransform().Position().y, y - 0.3f);
    Simulate(1.0f);
    EXPECT_LT(player.GetTransform().Position().y, 3.0f) << "the contestant fell through";
    EXPECT_TRUE(Gone(hex)) << "never comes back";
    // Its neighbours were never touched.
    EXPECT_FALSE(Gone(*hexagons[0]));
}

}  // namespace
}  // namespace scramble::testing
