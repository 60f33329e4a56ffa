#pragma once
// Procedural poses of the round cartoon figures. A costume body is a root carrying an Animator with
// named parts as direct children: "ArmL"/"ArmR" and "LegL"/"LegR" are pivots at the shoulders and
// hips, everything else (torso, head, eyes, the accessory) moves with the body. Each animator state
// has a pose that moves over time (idle breathing, a running stride, the arms up in a jump,
// flailing while falling, hopping for joy); the pose drawn is the Animator's smoothed blend of them,
// so switching states never snaps. Poses are applied while drawing only: the scene's transforms,
// and with them the headless game, never change.
#include <string_view>

#include "platform/math/Quat.h"
#include "platform/render/gl/Mat4.h"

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

    /// The pose `animator` shows now.
    static CharacterPose Of(const Animator& animator);
    /// The limb a child of a costume root drives, from its name; Body for anything else.
    static Part PartOf(std::string_view childName);

    /// The extra matrix applied right under the costume root's own placement.
    Mat4 BodyMatrix() const;
    /// The extra turn of a limb (identity for Body).
    Quat LimbRotation(Part part) const;
};

}  // namespace scramble
