#pragma once
// The hidden path: a race up to the path and past its last row; on the path, onto the tiles it has
// seen light up, row by row, guessing only when it has waited a while and nobody has shown the way.
#include <set>

#include "app/autopilot/AutopilotPlan.h"

namespace scramble {

class TipToeObject;

class HiddenPathPlan : public AutopilotPlan {
public:
    HiddenPathPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random);

    /// A tile is known by its look: lit means it holds, gone means it does not.
    void Watch() override;
    std::optional<AutopilotGoal> Goal(Engine& engine, const Vec3& position, double now) override;

private:
    /// The row of the path at `along` the course: -1 before it, the row count beyond it.
    int PathRowOf(float along) const;
    /// The tile to make for on the path; false off the path (where the course is a plain race).
    bool PathTarget(const Vec3& position, double now, Vec3& target);

    // The path as made.
    std::vector<Ref<TipToeObject>> pathTiles;
    /// The path's rows, by their place along the course.
    std::vector<float> pathRows;

    // What it has seen: tiles that lit up, tiles that opened; how long it has waited at a row nobody
    // has shown, and the tile it guessed.
    std::set<const TipToeObject*> seenSolid, seenFalse;
    double pathWaitSince = -1;
    Ref<TipToeObject> pathGuess;
};

}  // namespace scramble
