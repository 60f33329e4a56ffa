#pragma once
// The hook through which the game poses its figures while they are drawn. The renderer knows no
// figure: it only sees that an object carries an enabled Animator, asks the installed poser what
// that figure looks like this frame, and applies the answer to the drawing alone, so that the
// scene's transforms, and with them the headless game, never change.
//
// A pose is an extra placement right under the figure's root (a lift, a lean, a stretch) and an
// extra turn of some of the root's direct children at their own pivots (the limbs, whichever
// children the game calls limbs). Children given no turn move with the root.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/math/Quat.h"

namespace scramble {

class Animator;
class SceneObject;

/// The figure the renderer is about to draw.
struct FigureToPose {
    /// The root's animation controller (enabled).
    const Animator& animator;
    /// The object carrying it; the children it turns are this object's direct children.
    const SceneObject& root;
    /// Where the root is drawn this frame, in world units.
    Vec3 drawnAt;
    /// Game time of the frame, seconds.
    double time;
};

/// What the poser answers: filled in by FigurePoser::Pose.
class FigurePose {
public:
    /// Offset of the body under the root, in the root's units.
    Vec3 bodyPosition;
    /// Turn of the body under the root.
    Quat bodyRotation = Quat::Identity();
    /// Scale of the body under the root (1 = none).
    Vec3 bodyScale{1, 1, 1};

    /// Adds `turn` after the authored rotation of `child`, a direct child of the root.
    void Turn(const SceneObject& child, const Quat& turn) { turns->emplace_back(&child, turn); }

    /// The renderer's: the turns of one frame go to `store`, from its current end.
    using Turns = std::vector<std::pair<const SceneObject*, Quat>>;
    explicit FigurePose(Turns& store) : turns(&store), first(store.size()) {}
    /// The turn given to `child`, or nullptr.
    const Quat* TurnOf(const SceneObject& child) const {
        for (size_t i = first; i < turns->size(); ++i)
            if ((*turns)[i].first == &child) return &(*turns)[i].second;
        return nullptr;
    }

private:
    Turns* turns;
    size_t first;
};

class FigurePoser {
public:
    virtual ~FigurePoser() = default;
    /// Fills `pose` for `figure`; false draws the figure as authored.
    virtual bool Pose(const FigureToPose& figure, FigurePose& pose) = 0;
    /// Called once after every frame of the scene's cameras is drawn (not after course pictures),
    /// at game time `time`: a poser that remembers figures across frames may forget old ones.
    virtual void FrameDrawn(double time) { (void)time; }
};

}  // namespace scramble
