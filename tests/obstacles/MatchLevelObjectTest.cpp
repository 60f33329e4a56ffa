// The match-image floor: its cycles, its boards, and the drop that only matching tiles survive.
#include <algorithm>
#include <cmath>

#include "ObstacleCourse.h"
#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchIndicatorObject.h"
#include "obstacles/MatchLevelObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "player/PlayerObject.h"

namespace scramble::testing {
namespace {

// Tests use either a floor built by hand with FloorOf, when the number of tiles matters, or the
// spawned arena, when boards and a navigation mesh are needed. NextCycle brings either to the
// moment its tiles are drawn, from where the tests measure time.
class MatchLevelObjectTest : public ObstacleCourse {
protected:
    /// A floor of `tiles` tiles in rows of 8, 4 units apart, with a set of three images.
    MatchLevelObject& FloorOf(int tiles) {
        // Tiles and images are filled in before any frame has run, so the first cycle already
        // finds them. Tile 9, for example, is column 1 of row 1 and stands at (4, 0, 4).
        SceneObject& root = scene().CreateObject("Match Floor");
        auto& floor = root.AddComponent<MatchLevelObject>();
        for (int i = 0; i < tiles; ++i) {
            SceneObject& tile =
                Spawn("Obstacles/MatchTile", {float(i % 8) * 4, 0, float(i / 8) * 4}, &root.transform);
            floor.matchGroundObjects.emplace_back(tile.GetComponent<MatchGroundObject>());
        }
        floor.matchSprites = {{"Match/Star"}, {"Match/Heart"}, {"Match/Moon"}};
        return floor;
    }

    /// Runs until the floor's next cycle has drawn its tiles (isResetting goes from set to clear).
    bool NextCycle(MatchLevelObject& floor) {
        // The first wait skips what is left of a running cycle; called during a reset it passes at
        // once and that reset's end counts. Running out of time gives false, so callers assert the
        // result.
        if (!RunUntil([&] { return floor.isResetting; }, 40)) return false;
        return RunUntil([&] { return !floor.isResetting; }, 10);
    }

    // A tile stands only if it carries, is seen and counts for navigation; the last is read from
    // whether the marker's object is active.
    static bool Stands(MatchGroundObject& tile) {
        return tile.collider->IsEnabled() && tile.meshRenderer->IsEnabled() &&
               tile.marker->Object().ActiveInHierarchy();
    }
    static bool IsMatching(const MatchLevelObject& floor, const MatchGroundObject& tile) {
        return std::any_of(floor.matchList.begin(), floor.matchList.end(),
                           [&](const Ref<MatchGroundObject>& t) { return t == &tile; });
    }
};

TEST_F(MatchLevelObjectTest, EveryCycleHasOneToLimitMatchingTilesAndTheLimitFallsSixToTwo) {
    MatchLevelObject& big = FloorOf(48);
    // The limit falls by one each cycle and then stays at 2.
    const int expectedLimits[] = {6, 5, 4, 3, 2, 2};
    bool limitReached = false;
    for (int cycle = 0; cycle < 6; ++cycle) {
        ASSERT_TRUE(NextCycle(big)) << "cycle " << cycle;
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // The limit in force for this cycle's draw; it falls at the end of the think phase.
        EXPECT_EQ(big.maxMatchCount, expectedLimits[cycle]);
        int matching = int(big.matchList.size());
        EXPECT_GE(matching, 1);
        EXPECT_LE(matching, expectedLimits[cycle]);
        // A cycle may draw fewer matches than its limit allows, so reaching it is asked of the six
        // cycles together and not of each.
        limitReached |= matching == expectedLimits[cycle];
        for (auto& tile : big.matchGroundObjects) {
            bool inList = IsMatching(big, *tile);
            EXPECT_EQ(tile->isMatch, inList);
            // A tile that does not match never bears the target image.
            EXPECT_EQ(tile->spriteRenderer->sprite == big.currentSprite, inList);
        }
    }
    // 48 tiles at 16 in 101 give about 7.6 candidates on average, more than even the highest limit
    // of 6.
    EXPECT_TRUE(limitReached) << "48 tiles at 16 chances in 101 should fill the limit in some cycle";
}

// By its own draw a single tile would match in only about one cycle of six, so a match in three
// cycles running shows that the floor never leaves a cycle without one.
TEST_F(MatchLevelObjectTest, AOneTileFloorAlwaysMatchesItsOnlyTile) {
    MatchLevelObject& single = FloorOf(1);
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(NextCycle(single));
        ASSERT_EQ(single.matchList.size(), 1u);
        EXPECT_EQ(single.matchList[0], single.matchGroundObjects[0]);
        EXPECT_TRUE(single.matchGroundObjects[0]->isMatch);
    }
}

TEST_F(MatchLevelObjectTest, TheFloorWaitsThreeSecondsFromActivationNotForTheStart) {
    MatchLevelObject& floor = *Spawn("TestCourses/MatchArena").GetComponent<MatchLevelObject>();
    Frame();
    EXPECT_TRUE(floor.isResetting);
    // The two steps bracket the wait: still resetting shortly before 3 seconds, over shortly
    // after.
    Simulate(2.9f);
    EXPECT_TRUE(floor.isResetting);
    Simulate(0.2f);
    EXPECT_FALSE(floor.isResetting) << "the first cycle begins 3 seconds after the floor appears";
    // Nothing here starts the stage, so the cycle cannot have waited for it.
    EXPECT_FALSE(stages->hasStarted);
}

TEST_F(MatchLevelObjectTest, BoardsCountDownFromFifteenThenShowTheTargetWithoutText) {
    MatchLevelObject& floor = *Spawn("TestCourses/MatchArena").GetComponent<MatchLevelObject>();
    MatchIndicatorObject& board = *floor.matchIndicatorObjects[0];
    ASSERT_TRUE(NextCycle(floor));
    // In the frame of the draw the board has no text yet; the countdown appears with the next one.
    EXPECT_EQ(board.timerText->text, "");
    Frame();
    EXPECT_EQ(board.timerText->text, "15");
    Simulate(5.0f);
    EXPECT_EQ(board.timerText->text, "10");
    EXPECT_FALSE(floor.isShowing);
    // About 10 of the 15 seconds are left, so 11 is enough to reach the showing.
    ASSERT_TRUE(RunUntil([&] { return floor.isShowing; }, 11));
    EXPECT_TRUE(floor.hasShown);
    EXPECT_FALSE(board.timerText->IsEnabled());
    EXPECT_TRUE(board.spriteRenderer->IsEnabled());
    EXPECT_TRUE(board.spriteRenderer->Object().ActiveInHierarchy());
    EXPECT_EQ(board.spriteRenderer->sprite, floor.currentSprite);
}

TEST_F(MatchLevelObjectTest, BoardTimesRoundToWholeSeconds) {
    struct Row {
        // 2.5 gives 3, so halves go up and not to the even number, and a time just below zero must
        // read "0" without a minus sign.
        float time;
        const char* text;
    } rows[] = {{15, "15"}, {14.6f, "15"}, {14.4f, "14"}, {0.4f, "0"}, {-0.01f, "0"}, {2.5f, "3"}};
    for (const Row& row : rows) EXPECT_EQ(MatchIndicatorObject::FormatTimer(row.time), row.text) << row.time;
}

// Puts the player on a matching tile and a bot on another, runs through the drop, and follows the
// second tile in the physics, on screen and in the navigation mesh until the floor is whole again.
TEST_F(MatchLevelObjectTest, AtTheDropOnlyContestantsOnMatchingTilesStayUp) {
    SceneObject& arena = Spawn("TestCourses/MatchArena");
    MatchLevelObject& floor = *arena.GetComponent<MatchLevelObject>();
    NavMeshSurface& surface = *arena.GetComponent<NavMeshSurface>();
    EnemyObject& bot = AddBot({0, 0.05f, -9});
    // Set beforehand so that the cycle's clearing of it can be seen.
    bot.canCancelNavMesh = true;
    ASSERT_TRUE(NextCycle(floor));

    // The cycle hands every bot its agent back, to be kept until the drop.
    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());
    EXPECT_FALSE(bot.canCancelNavMesh);

    MatchGroundObject* match = floor.matchList[0].Get();
    MatchGroundObject* other = nullptr;
    for (auto& tile : floor.matchGroundObjects)
        if (!tile->isMatch) other = tile.Get();
    ASSERT_TRUE(match && other) << "the arena's four tiles hold both kinds in this seed";

    PlayerObject& player = AddPlayer(match->GetTransform().Position() + Vec3(0, 0.05f, 0));
    Teleport(bot, other->GetTransform().Position() + Vec3(0, 0.05f, 0));
    Frames(2);
    Vec3 onSurface;
    // Shows that the mesh covers this tile while it stands; without this the check after the drop
    // would prove nothing.
    ASSERT_TRUE(surface.SamplePosition(other->GetTransform().Position(), onSurface));
    EXPECT_LT(Distance(onSurface, other->GetTransform().Position()), 0.5f);

    // The drop comes at the end of the showing, when isResetting is set again, so the two flags
    // are awaited in this order.
    ASSERT_TRUE(RunUntil([&] { return floor.isShowing; }, 20));
    ASSERT_TRUE(RunUntil([&] { return floor.isResetting; }, 5));
    Simulate(1.0f);

    EXPECT_GT(player.GetTransform().Position().y, -0.1f) << "on the target image";
    EXPECT_LT(bot.GetTransform().Position().y, -2.0f) << "on a tile that dropped away";
    EXPECT_FALSE(Stands(*other));
    EXPECT_TRUE(Stands(*match));
    EXPECT_TRUE(match->spriteRenderer->Object().ActiveInHierarchy() && match->spriteRenderer->IsEnabled());
    // Gone from the bots' navigation mesh too.
    EXPECT_FALSE(surface.SamplePosition(other->GetTransform().Position(), onSurface) &&
                 Distance(onSurface, other->GetTransform().Position()) < 1.5f);

    // Four seconds later the floor is whole again for the next cycle.
    ASSERT_TRUE(RunUntil([&] { return !floor.isResetting; }, 4));
    for (auto& tile : floor.matchGroundObjects) EXPECT_TRUE(Stands(*tile));
    // The mesh gets a frame to take the returned tiles in before it is sampled.
    Frame();
    ASSERT_TRUE(surface.SamplePosition(other->GetTransform().Position(), onSurface));
    EXPECT_LT(Distance(onSurface, other->GetTransform().Position()), 0.5f);
}

TEST_F(MatchLevelObjectTest, TilesFlashDuringTheThinkPhaseOnly) {
    MatchLevelObject& floor = FloorOf(16);
    ASSERT_TRUE(NextCycle(floor));
    auto showing = [&] {
        // Either an inactive object or a disabled renderer hides an image, so a tile counts only
        // if both are on.
        return std::count_if(floor.matchGroundObjects.begin(), floor.matchGroundObjects.end(), [](auto& t) {
            return t->spriteRenderer->Object().ActiveInHierarchy() && t->spriteRenderer->IsEnabled();
        });
    };
    // About 7 of the 16 tiles are expected to flash, so the checks ask only for some but not all.
    EXPECT_GT(showing(), 0) << "about 46 of 101 tiles flash at once";
    EXPECT_LT(showing(), 16);
    // 2.1 seconds into the cycle lies in the dark gap after the first flash.
    Simulate(2.1f);
    EXPECT_EQ(showing(), 0) << "half a second dark between flashes";
}

}  // namespace
}  // namespace scramble::testing
