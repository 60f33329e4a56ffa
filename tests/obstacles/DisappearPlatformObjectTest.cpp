// The disappearing platform: a draw of 0 to 40 holds, 41 to 100 opens it for three seconds.
#include "ObstacleCourse.h"
#include "bots/EnemyObject.h"
#include "obstacles/DisappearPlatformObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerObject.h"

namespace scramble::testing {
namespace {

struct DrawRow {
    int draw;
    bool opens;
};

void PrintTo(const DrawRow& row, std::ostream* out) {
    *out << "draw " << row.draw;
}

class DisappearPlatformObjectTest : public ObstacleCourse, public ::testing::WithParamInterface<DrawRow> {};

TEST_P(DisappearPlatformObjectTest, ADrawUpToFortyHoldsAndAboveOpensForThreeSeconds) {
    REQUIRE_STATIC_CONTACTS();
    const DrawRow row = GetParam();
    auto& platform = *Spawn("Obstacles/DisappearPlatform").GetComponent<DisappearPlatformObject>();
    PlayerObject& player = AddPlayer({0, 0.35f, 0});
    // The contact's draw is the next one the game makes.
    RigNextDraw(0, 101, row.draw);
    // An opening platform ends its contacts at once (and with them its list of riders).
    Collider& collider = *platform.Object().GetComponent<Collider>();
    ASSERT_TRUE(RunUntil([&] { return !platform.enterObject.empty() || !collider.IsEnabled(); }, 1));
    EXPECT_EQ(!platform.collider->IsEnabled(), row.opens);
    EXPECT_EQ(!platform.meshRenderer->IsEnabled(), row.opens);
    Simulate(1.0f);
    if (row.opens) {
        EXPECT_LT(player.GetTransform().Position().y, -1.0f);
        Simulate(1.9f);
        EXPECT_FALSE(platform.collider->IsEnabled());
        Simulate(0.2f);
        EXPECT_TRUE(platform.collider->IsEnabled());
        EXPECT_TRUE(platform.meshRenderer->IsEnabled());
    } else {
        EXPECT_GT(player.GetTransform().Position().y, 0.1f);
        EXPECT_EQ(platform.enterObject.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, DisappearPlatformObjectTest,
                         ::testing::Values(DrawRow{0, false}, DrawRow{40, false}, DrawRow{41, true},
                                           DrawRow{100, true}),
                         [](const auto& info) { return "Draw" + std::to_string(info.param.draw); });

TEST_F(ObstacleCourse, ADisappearingPlatformTakesItsUnknownLookTwoSecondsAfterTheLastLeft) {
    REQUIRE_STATIC_CONTACTS();
    auto& platform = *Spawn("Obstacles/DisappearPlatform").GetComponent<DisappearPlatformObject>();
    Frame();  // the platform finds its renderer in Start
    platform.meshRenderer->sharedMaterial = platform.solidMaterial;
    PlayerObject& player = AddPlayer({0, 0.35f, 0});
    RigNextDraw(0, 101, 10);
    ASSERT_TRUE(RunUntil([&] { return !platform.enterObject.empty(); }, 1));
    Teleport(player, {30, 0.35f, 0});
    Frame();
    EXPECT_TRUE(platform.enterObject.empty());
    Simulate(1.9f);
    EXPECT_EQ(platform.meshRenderer->sharedMaterial, platform.solidMaterial);
    Simulate(0.2f);
    EXPECT_EQ(platform.meshRenderer->sharedMaterial, platform.unknownMaterial);
}

TEST_F(ObstacleCourse, AnOpeningPlatformDropsEveryRiderAndEachNewContactDrawsAgain) {
    REQUIRE_STATIC_CONTACTS();
    auto& platform = *Spawn("Obstacles/DisappearPlatform").GetComponent<DisappearPlatformObject>();
    Collider& collider = *platform.Object().GetComponent<Collider>();
    // Two riders on whom it held.
    PlayerObject& player = AddPlayer({-1.3f, 0.35f, -1.0f});
    RigNextDraw(0, 101, 10);
    ASSERT_TRUE(RunUntil([&] { return platform.enterObject.size() == 1; }, 1));
    EnemyObject& rider = AddBot({1.3f, 0.35f, -1.0f});
    RigNextDraw(0, 101, 40);
    ASSERT_TRUE(RunUntil([&] { return platform.enterObject.size() == 2; }, 1));
    // A third draws high: switching the collider off ends all three contacts at once, so the
    // list of riders is empty while it is open, and nobody is left behind in it when it returns.
    EnemyObject& opener = AddBot({0, 0.35f, 1.3f});
    RigNextDraw(0, 101, 41);
    ASSERT_TRUE(RunUntil([&] { return !collider.IsEnabled(); }, 1));
    double opened = Now();
    EXPECT_TRUE(platform.enterObject.empty());
    // The last contact ended at the opening: the unknown look follows 2 seconds later.
    platform.meshRenderer->sharedMaterial = platform.solidMaterial;
    Simulate(1.9f);
    EXPECT_EQ(platform.meshRenderer->sharedMaterial, platform.solidMaterial);
    Simulate(0.2f);
    EXPECT_EQ(platform.meshRenderer->sharedMaterial, platform.unknownMaterial);
    EXPECT_LT(player.GetTransform().Position().y, -1.0f) << "all three fell";
    EXPECT_LT(rider.GetTransform().Position().y, -1.0f);
    EXPECT_LT(opener.GetTransform().Position().y, -1.0f);
    ASSERT_TRUE(RunUntil([&] { return collider.IsEnabled(); }, 1.5f));
    EXPECT_NEAR(Now() - opened, 3.0, 1.5 * kFrame);
    EXPECT_TRUE(platform.enterObject.empty());

    // Back, it draws for the next contact as for any other: one draw, one opening, 3 seconds.
    Teleport(player, {0, 0.35f, 0});
    RigNextDraw(0, 101, 100);
    ASSERT_TRUE(RunUntil([&] { return !collider.IsEnabled(); }, 1));
    opened = Now();
    EXPECT_TRUE(platform.enterObject.empty());
    ASSERT_TRUE(RunUntil([&] { return collider.IsEnabled(); }, 3.5f));
    EXPECT_NEAR(Now() - opened, 3.0, 1.5 * kFrame);
}

}  // namespace
}  // namespace scramble::testing
