/*
 * Each figure's animator weights become one blended pose, copied into the renderer's FigurePose as
 * a body placement plus a turn for each named limb. The landing watch carries over between frames,
 * and FrameDrawn prunes its stale entries.
 */
#include "player/CharacterPoser.h"

#include <optional>

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "player/FigureAnimation.h"

namespace scramble {

bool CharacterPoser::Pose(const FigureToPose& figure, FigurePose& pose) {
    const Animator& animator = figure.animator;
    float landed = 0;
    // The same cut-off below which CharacterPose::Of skips a state, so a figure showing no fall is
    // never watched.
    if (animator.PoseWeight(size_t(FigureState::Falling)) > 0.002f) {
        std::optional<Vec3> velocity;
        // The nearest dynamic body wins; with none, velocity stays empty and height alone decides.
        for (const Transform* up = &figure.root.transform; up && !velocity; up = up->Parent())
            if (auto* body = up->Object().GetComponent<Rigidbody>(); body && body->IsDynamic())
                velocity = body->Velocity();
        landed = landing.Landed(animator, figure.drawnAt.y, velocity, figure.time);
    }
    CharacterPose own = CharacterPose::Of(animator, landed);
    pose.bodyPosition = own.BodyPosition();
    pose.bodyRotation = own.BodyRotation();
    pose.bodyScale = own.BodyScale();
    for (const Transform* child : figure.root.transform.Children())
        if (CharacterPose::Part part = CharacterPose::PartOf(child->Object().name);
            part != CharacterPose::Part::Body)
            pose.Turn(child->Object(), own.LimbRotation(part));
    return true;
}

void CharacterPoser::FrameDrawn(double time) {
    landing.Forget(time);
}

}  // namespace scramble
