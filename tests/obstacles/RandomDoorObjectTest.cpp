// The random doors: how many doors give way, and that a door is never drawn twice.
#include <algorithm>
#include <set>

#include "ObstacleCourse.h"
#include "obstacles/PillowObject.h"
#include "obstacles/RandomDoorObject.h"
#include "platform/scene/SceneObject.h"

namespace scramble::testing {
namespace {

struct DoorRow {
    int doorCount;
    int expectedOpen;  // of the wall's five doors
};

void PrintTo(const DoorRow& row, std::ostream* out) {
    if (row.doorCount < 0)
        *out << "the default door count";
    else
        *out << row.doorCount << " doors";
}

class RandomDoorObjectTest : public ObstacleCourse, public ::testing::WithParamInterface<DoorRow> {
protected:
    /// Doors whose pillows all react (isTrigger) and lead to the wall's next area; -1 if some door
    /// is only partly opened, which must never happen.
    static int OpenDoors(RandomDoorObject& wall) {
        int open = 0;
        for (auto& door : wall.doorObjectList) {
            auto pillows = door->GetComponentsInChildren<PillowObject>();
            size_t triggered = std::count_if(pillows.begin(), pillows.end(), [&](PillowObject* p) {
                return p->isTrigger && p->nextAgentTransform == wall.nextAgentTransform;
            });
            if (triggered == pillows.size())
                ++open;
            else if (triggered != 0)
                return -1;
        }
        return open;
    }
};

TEST_P(RandomDoorObjectTest, TheWallOpensDoorCountDoorsEachOnce) {
    const DoorRow row = GetParam();
    auto& wall = *Spawn("Obstacles/RandomDoors").GetComponent<RandomDoorObject>();
    ASSERT_EQ(wall.doorObjectList.size(), 5u);
    wall.doorCount = row.doorCount;
    // Many passes: long after the wall has drawn what it needs.
    Frames(120);
    EXPECT_EQ(OpenDoors(wall), row.expectedOpen);
    EXPECT_EQ(int(wall.drawnDoors.size()), row.expectedOpen);
    std::set<int> unique(wall.drawnDoors.begin(), wall.drawnDoors.end());
    EXPECT_EQ(unique.size(), wall.drawnDoors.size())
        << "a door drawn in an early pass is never counted again";
}

INSTANTIATE_TEST_SUITE_P(Counts, RandomDoorObjectTest,
                         ::testing::Values(DoorRow{0, 0}, DoorRow{2, 2}, DoorRow{4, 4}, DoorRow{5, 5},
                                           DoorRow{9, 5}, DoorRow{-1, 5}),
                         [](const auto& info) {
                             int n = info.param.doorCount;
                             return n < 0 ? std::string("Default") : "Count" + std::to_string(n);
                         });

TEST_F(ObstacleCourse, PillowsOfAHiddenPartOfADoorAreLeftAsAuthored) {
    auto& wall = *Spawn("Obstacles/RandomDoors").GetComponent<RandomDoorObject>();
    wall.doorCount = 5;
    // A pillow switched off before the draw is not part of the door any more.
    PillowObject* hidden = wall.doorObjectList[0]->GetComponentInChildren<PillowObject>();
    hidden->Object().SetActive(false);
    Frames(60);
    EXPECT_FALSE(hidden->isTrigger);
    EXPECT_EQ(wall.drawnDoors.size(), 5u);
}

}  // namespace
}  // namespace scramble::testing
