/*
 * Narrows entering colliders to enemies of a started stage; the bot itself draws the jump.
 */
#include "bots/ChanceJumpTrigger.h"

#include "bots/EnemyObject.h"
#include "obstacles/Contestants.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void ChanceJumpTrigger::OnTriggerEnter(Collider& other) {
    SceneObject& entering = other.Object();
    if (!Contestants::IsEnemy(entering) || !Contestants::HasStarted()) return;
    // The collider may sit on a child of the bot, so parents are searched.
    if (auto* bot = entering.GetComponentInParent<EnemyObject>()) bot->ChanceJump();
}

void ChanceJumpTrigger::Register(ComponentRegistry& r) {
    r.Register<ChanceJumpTrigger>("ChanceJumpTrigger");
}

}  // namespace scramble
