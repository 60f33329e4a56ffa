#pragma once
// Procedural poses of the round cartoon figures. A costume body is a root carrying an Animator with
// named parts as direct children: "ArmL"/"ArmR" and "LegL"/"LegR" are pivots at the shoulders and
// hips, everything else (torso, head, eyes, the accessory) moves with the body. Each animator state
// has a pose that moves over time (idle breathing, a running stride, the arms up in a jump,
// flailing while falling, hopping for joy); the pose drawn is the Animator's smoothed blend of them,
// so switching states never snaps. Poses are applied while drawing only (CharacterPoser hands them
// to the renderer): the scene's transforms, and with them the headless game, never change.
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/math/Quat.h"

namespace scramble {

class Animator;

/// One blended pose: an extra placement of the body and an extra turn of each limb at its pivot.
struct CharacterPose {
    enum class Part { Body, ArmL, ArmR, LegL, LegR };

    /// Lift of the whole body (hops, the bob of a stride).
    float bob = 0;
    /// Lean about the body's x axis in degrees (forward is positive), at the feet.
    float lean = 0;
    /// Height stretch of the body (1 = none), at the feet; width shrinks to keep its volume.
    float stretch = 1;
    /// Euler turns (x, y, z degrees) added to each limb's authored rotation.
    Vec3 armL, armR, legL, legR;

    /// The pose `animator` shows now. `landed` (0..1, from LandingWatch) hands the "Falling" pose's
    /// share to standing or running: the state is held after a fall ends, the flailing is not.
    static CharacterPose Of(const Animator& animator, float landed = 0);
    /// The limb a child of a costume root drives, from its name; Body for anything else.
    static Part PartOf(std::string_view childName);

    /// The extra placement right under the costume root's own: position, rotation and scale.
    Vec3 BodyPosition() const { return {0, bob, 0}; }
    Quat BodyRotation() const { return Quat::Euler(lean, 0, 0); }
    /// The stretch in height, with the width shrunk to keep the volume.
    Vec3 BodyScale() const;
    /// The extra turn of a limb (identity for Body).
    Quat LimbRotation(Part part) const;
};

/// Tells a figure still falling from one whose fall is over. The "Falling" state is held until
/// something else is played (the joining screen's avatar keeps it after dropping onto the floor), so
/// the drawing watches the figure itself: it falls while its body is thrown about (a dynamic rigid
/// body moving) or while it came down within the last moments; a figure first seen in an old fall
/// that is not moving has landed.
class LandingWatch {
public:
    /// The landed share (0 falling .. 1 standing) of the figure `key` whose root is at height
    /// `worldY` at game time `now`; `bodyVelocity` is its dynamic rigid body's, if it has one.
    float Landed(const Animator& key, float worldY, std::optional<Vec3> bodyVelocity, double now);
    /// Forgets figures not seen for a second of game time (they were destroyed or hidden).
    void Forget(double now);

    /// Descents slower than this (units per second) are a figure standing on something that moves.
    static constexpr float kFallSpeed = 0.3f;
    /// How long after its last descent a figure still counts as falling.
    static constexpr double kHold = 0.15;

private:
    struct Watched {
        float y;
        double seen;
        double lastDescent;
        float landed;
    };
    std::unordered_map<const Animator*, Watched> watched;
};

}  // namespace scramble
