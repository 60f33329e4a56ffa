// How many contact begins a contestant's real touches make. Obstacles act once per begin (a
// disappearing platform draws, a see-saw counts riders), so a contestant that stands, walks, hops or
// rides must begin a contact once per touch and never flicker between begin and end while its mover
// keeps it a skin off the surface, clamps it to the ground or pushes against someone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/physics/Collision.h"
#include "player/ControllerTestContext.h"
#include "player/MovingPlatform.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

/// Counts the contact begins and ends it hears, by the other side's object name.
class ContactTally : public Component {
public:
    std::map<std::string, int> begins, ends;
    void OnCollisionEnter(const Collision& c) override { ++begins[c.BodyObject().name]; }
    void OnCollisionExit(const Collision& c) override { ++ends[c.BodyObject().name]; }
};

class ContestantContactTest : public ControllerTestContext {
protected:
    /// A tile like a disappearing platform's: 5.2 x 0.5 x 5.2, its top centre at `top`.
    ContactTally& Tile(Vec3 top, Quat rotation = {}, Vec3 size = {5.2f, 0.5f, 5.2f}) {
        BoxCollider& b = CreateStaticBox("Tile", top - rotation * Vec3{0, size.y / 2, 0}, size, rotation);
        return b.Object().AddComponent<ContactTally>();
    }
    /// A row of tiles along x, 5.5 apart (0.3 gaps), rising by `rise` from one to the next.
    std::vector<ContactTally*> Row(int n, float rise = 0) {
        std::vector<ContactTally*> tiles;
        for (int i = 0; i < n; ++i) tiles.push_back(&Tile({float(i) * 5.5f, float(i) * rise, 0}));
        return tiles;
    }
    static int Begins(const ContactTally& t, const std::string& who = "Contestant") {
        auto it = t.begins.find(who);
        return it == t.begins.end() ? 0 : it->second;
    }
};

TEST_F(ContestantContactTest, StandingStillForThreeSecondsBeginsOnceAndNeverEnds) {
    ContactTally& tile = Tile({0, 0, 0});
    Contestant a = CreateContestant({0.4f, 0.3f, -0.3f});  // dropped from a little above
    Simulate(3);
    EXPECT_EQ(Begins(tile), 1);
    EXPECT_EQ(tile.ends.size(), 0u);
    EXPECT_NEAR(a.Position().y, CharacterMover::kSkin, 1e-3f);
}

struct WalkCase {
    const char* name;
    float rise;      // height of each tile over the one before it (steps are climbed)
    float hopEvery;  // seconds between small hops, 0 for none
};

class TileRowTest : public ContestantContactTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TileRowTest, WalkingOverARowBeginsOncePerTileAndOnceMorePerLanding) {
    const WalkCase& c = GetParam();
    std::vector<ContactTally*> tiles = Row(4, c.rise);
    Contestant a = CreateContestant({0, 0, 0});
    Frames(10);
    a.driver->direction = {1, 0, 0};
    // Count landings as the controller sees them: airborne frames followed by a grounded one.
    int landings = 0;
    bool airborne = false;
    float sinceHop = 0;
    for (int i = 0; i < 240 && a.Position().x < 17.5f; ++i) {
        sinceHop += kFrame;
        if (c.hopEvery > 0 && sinceHop >= c.hopEvery && !airborne) {
            a.controller->isJump = true;
            sinceHop = 0;
        }
        Frame();
        bool nowAirborne = a.controller->verticalSpeed != 0;
        if (airborne && !nowAirborne) ++landings;
        airborne = nowAirborne;
    }
    ASSERT_GT(a.Position().x, 17.5f) << c.name << ": walked onto the last tile";
    a.driver->direction = {};
    Simulate(0.5f);  // the last hop lands
    if (airborne) ++landings;
    ASSERT_NEAR(a.Position().y, 3 * c.rise, 0.05f) << c.name;
    if (c.hopEvery > 0) {
        ASSERT_GE(landings, 3) << c.name;
    }
    int begins = 0;
    for (ContactTally* t : tiles) {
        EXPECT_GE(Begins(*t), 1) << c.name;
        begins += Begins(*t);
    }
    // Every tile once; a landing begins again only on the tile it lands on, which the contestant
    // left when it took off.
    EXPECT_LE(begins, 4 + landings) << c.name;
    if (c.hopEvery == 0) {
        for (ContactTally* t : tiles) {
            EXPECT_EQ(Begins(*t), 1) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TileRowTest,
                         ::testing::Values(WalkCase{"Level", 0, 0}, WalkCase{"StepsUp", 0.25f, 0},
                                           WalkCase{"StepsDown", -0.25f, 0}, WalkCase{"Hopping", 0, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContestantContactTest, AJumpLandingBeginsOnceMore) {
    ContactTally& tile = Tile({0, 0, 0});
    Contestant a = CreateContestant({0, 0, 0});
    Simulate(1);
    ASSERT_EQ(Begins(tile), 1);
    a.controller->isJump = true;
    Simulate(2);
    EXPECT_EQ(Begins(tile), 2);
    EXPECT_EQ(tile.ends["Contestant"], 1);
}

TEST_F(ContestantContactTest, WalkingUpAndDownAGentleSlopeKeepsOneContact) {
    // A 30 degree ramp rising along x; the contestant walks up it, then back down.
    float rad = 30 * kDegToRad;
    ContactTally& ramp = Tile({4 * std::cos(rad), 4 * std::sin(rad), 0}, Quat::Euler(0, 0, 30), {8, 0.5f, 5});
    Tile({-2.6f, 0, 0});
    Contestant a = CreateContestant({-1, 0, 0});
    a.driver->direction = {1, 0, 0};
    Simulate(1.2f);
    ASSERT_GT(a.Position().y, 0.8f);
    a.driver->direction = {-1, 0, 0};
    Simulate(0.15f);
    ASSERT_GT(a.Position().y, 0.4f) << "still on the ramp";
    EXPECT_EQ(Begins(ramp), 1);
    EXPECT_EQ(ramp.ends.size(), 0u);
}

struct RideCase {
    const char* name;
    Vec3 far;            // the platform's far waypoint; it starts at (0, -0.25, 0)
    float angularSpeed;  // degrees per second about up
    bool riderFirst;     // the rider's controller steps before the platform's
};

class RideContactTest : public ContestantContactTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(RideContactTest, RidingAPlatformForThreeSecondsBeginsOnce) {
    const RideCase& c = GetParam();
    std::optional<Contestant> rider;
    if (c.riderFirst) rider = CreateContestant({1, 0, 1});
    SceneObject& deck = scene().CreateObject("Deck");
    deck.transform.SetPosition({0, -0.25f, 0});
    deck.AddComponent<BoxCollider>().size = {6, 0.5f, 6};
    deck.AddComponent<Rigidbody>().isKinematic = true;
    scene().CreateObject("A", &deck.transform);
    scene().CreateObject("B", &deck.transform).transform.SetPosition(c.far);
    deck.AddComponent<MovingPlatform>().angularSpeed = c.angularSpeed;
    auto& tally = deck.AddComponent<ContactTally>();
    if (!c.riderFirst) rider = CreateContestant({1, 0, 1});
    Contestant& a = *rider;
    // Out, turning back at the far end, and on the way home, the rider always on the deck.
    float lowest = 0, highest = 0;
    for (int i = 0; i < 180; ++i) {
        Frame();
        lowest = std::min(lowest, a.Position().y);
        highest = std::max(highest, a.Position().y);
        ASSERT_NEAR(a.Position().y, deck.transform.Position().y + 0.25f, 0.1f) << c.name << " frame " << i;
    }
    EXPECT_GT(highest - lowest, 0.7f) << c.name;
    EXPECT_EQ(Begins(tally), 1) << c.name;
    EXPECT_EQ(tally.ends.size(), 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, RideContactTest,
                         ::testing::Values(RideCase{"RisingAndTurning", {3, 0.75f, 0}, 30, true},
                                           RideCase{
                                               "RisingAndTurningPlatformFirst", {3, 0.75f, 0}, 30, false},
                                           RideCase{"ElevatorDown", {0, -2.25f, 0}, 0, true},
                                           RideCase{"ElevatorDownPlatformFirst", {0, -2.25f, 0}, 0, false},
                                           RideCase{"ElevatorUp", {0, 1.75f, 0}, 0, true},
                                           RideCase{"ElevatorUpPlatformFirst", {0, 1.75f, 0}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContestantContactTest, WalkingAlongAWallAndIntoSomeoneKeepsOneContactEach) {
    Tile({0, 0, 0}, {}, {30, 0.5f, 30});
    ContactTally& wall = Tile({0, 2, 2}, {}, {30, 2, 1});  // its face at z = 1.5
    // One contestant slides along the wall; two others walk into each other and keep pushing.
    Contestant a = CreateContestant({-6, 0, 0.9f});
    a.driver->direction = Vec3(1, 0, 0.3f).Normalized();
    Contestant b = CreateContestant({-4, 0, -6}, "Left");
    Contestant c = CreateContestant({4, 0, -6}, "Right");
    auto& tallyB = b.controller->Object().AddComponent<ContactTally>();
    auto& tallyC = c.controller->Object().AddComponent<ContactTally>();
    b.driver->direction = {1, 0, 0};
    c.driver->direction = {-1, 0, 0};
    Simulate(3);
    EXPECT_GT(a.Position().x, 4.0f);
    EXPECT_EQ(Begins(wall), 1);
    EXPECT_EQ(wall.ends.size(), 0u);
    EXPECT_LT(Distance(b.Position(), c.Position()), 1.1f) << "they met and pushed on";
    EXPECT_EQ(Begins(tallyB, "Right"), 1);
    EXPECT_EQ(Begins(tallyC, "Left"), 1);
    EXPECT_EQ(tallyB.ends.count("Right"), 0u);
}

struct MeetCase {
    const char* name;
    Vec3 start;          // where the second contestant starts; the first starts at the origin
    Vec3 first, second;  // their walking directions
};

class MeetContactTest : public ContestantContactTest, public ::testing::WithParamInterface<MeetCase> {};

// Both move within the same frame: the one moving second must meet the first where it is now.
TEST_P(MeetContactTest, ContestantsWhoseWaysCrossTouchOnceWhileTheyBrushPast) {
    const MeetCase& c = GetParam();
    Tile({0, 0, 0}, {}, {60, 0.5f, 60});
    Contestant a = CreateContestant({0, 0, 0}, "First");
    Contestant b = CreateContestant(c.start, "Second");
    auto& tallyA = a.controller->Object().AddComponent<ContactTally>();
    auto& tallyB = b.controller->Object().AddComponent<ContactTally>();
    Frames(5);
    a.driver->direction = c.first.Normalized();
    b.driver->direction = c.second.Normalized();
    float closest = 10;
    for (int i = 0; i < 180; ++i) {
        Frame();
        Vec3 d = a.Position() - b.Position();
        closest = std::min(closest, Vec3(d.x, 0, d.z).Length());
    }
    EXPECT_GT(closest, 1 - 0.005f) << c.name << ": the capsules never overlap";
    EXPECT_LT(closest, 1.02f) << c.name << ": they touched";
    EXPECT_EQ(Begins(tallyA, "Second"), 1) << c.name;
    EXPECT_EQ(Begins(tallyB, "First"), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, MeetContactTest,
                         ::testing::Values(MeetCase{"Crossing", {2, 0, -2}, {1, 0, 0}, {0, 0, 1}},
                                           MeetCase{"Oblique", {2, 0, 0}, {1, 0, 0.3f}, {-1, 0, 0.5f}},
                                           MeetCase{
                                               "GlancingHeadOn", {2, 0, 0.3f}, {1, 0, 0}, {-1, 0, 0.2f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scramble::testing
