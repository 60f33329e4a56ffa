#pragma once
// A match floor: it watches the flashes, and once the boards show the target it runs to a tile it
// saw bear that picture (or one that shows it now), then stands on it. Before the boards show, it
// keeps to the middle of the floor, from where every tile is near.
#include <map>
#include <set>

#include "app/autopilot/AutopilotPlan.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

class MatchGroundObject;
class MatchLevelObject;

class MatchFloorPlan : public AutopilotPlan {
public:
    MatchFloorPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random);

    /// Each flash is one chance to take the picture in, at the style's memory.
    void Watch() override;
    std::optional<AutopilotGoal> Goal(Engine& engine, const Vec3& position, double now) override;

private:
    bool Target(const Vec3& position, Vec3& target);

    Ref<MatchLevelObject> matchFloor;

    // What it has seen this cycle: tile -> picture, the tiles flashing now, the floor's think timer
    // at the last look (a jump up is a new cycle), and the tile it chose.
    std::map<const MatchGroundObject*, SpriteRef> seenPictures;
    std::set<const MatchGroundObject*> flashing;
    float lastThinkTimer = 0;
    Ref<MatchGroundObject> matchChoice;
};

}  // namespace scramble
