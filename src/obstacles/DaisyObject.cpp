/*
 * Sends the nav agent to random points of the meadow and reports contestants entering the trigger
 * to the rank manager. Start picks the first destination; after that Update counts the timer down
 * and picks a new one on expiry.
 */
#include "obstacles/DaisyObject.h"

#include "flow/RankManager.h"
#include "obstacles/Contestants.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

namespace {
// Half the scale to either side of the centre covers the whole extent.
constexpr float kAreaFraction = 0.5f;
}

void DaisyObject::Start() {
    if (!navMeshAgent) navMeshAgent = Object().GetComponent<NavAgent>();
    Wander();
}

void DaisyObject::Wander() {
    moveTimer = GetEngine().GetRandom().Range(1.0f, 3.0f);
    // The timer is already redrawn here, so a daisy without a meadow tries again after 1 to 3
    // seconds, not on every frame.
    if (!moveTransform) return;
    Vec3 point = Contestants::RandomPointOf(moveTransform->transform, kAreaFraction);
    if (NavAgent* agent = navMeshAgent.Get()) agent->SetDestination(point);
}

void DaisyObject::Update() {
    // Tested before the subtraction: a timer that runs out in this frame brings a new destination
    // in the next.
    if (moveTimer <= 0) Wander();
    moveTimer -= GetEngine().GetTime().deltaTime;
}

void DaisyObject::OnTriggerEnter(Collider& other) {
    SceneObject& body = other.Object();
    if (!Contestants::IsContestant(body)) return;
    if (RankManager* rank = RankManager::Instance()) rank->InGoal(Contestants::IsPlayer(body));
}

void DaisyObject::Register(ComponentRegistry& r) {
    r.Register<DaisyObject>("DaisyObject")
        .Field("moveTransform", &DaisyObject::moveTransform)
        .Field("navMeshAgent", &DaisyObject::navMeshAgent);
}

}  // namespace scramble
