/*
 * Turns a contestant's touch into a physical push and, the first time, an opened passage for the
 * bots. Contacts count only while isTrigger is true. Later ones can still push the pillow, but
 * isEnabled lets the navigation change and ReleaseWaitingBots run just once.
 */
#include "obstacles/PillowObject.h"

#include "bots/EnemyObject.h"
#include "obstacles/Contestants.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

namespace {
constexpr int kMinStrength = 250;
constexpr int kMaxStrength = 339;
constexpr float kPushRadius = 2;
constexpr float kAreaFraction = 0.5f;
}  // namespace

void PillowObject::OnCollisionEnter(const Collision& collision) {
    if (!isTrigger || !Contestants::IsContestant(collision.BodyObject())) return;
    // The integer range leaves out its upper bound, so the + 1 lets 339 be drawn too.
    int strength = GetEngine().GetRandom().Range(kMinStrength, kMaxStrength + 1);
    // The push needs a contact point as its origin; a collision without one still opens the
    // passage below.
    if (auto* body = Object().GetComponent<Rigidbody>(); body && !collision.contacts.empty())
        body->AddExplosionForce(float(strength), collision.contacts[0].point, kPushRadius, 0,
                                ForceMode::Force);
    if (isEnabled) return;
    // The pillow no longer blocks the way for the bots.
    if (auto* marker = Object().GetComponent<NavSourceMarker>()) marker->SetEnabled(false);
    isEnabled = true;
    ReleaseWaitingBots();
}

void PillowObject::ReleaseWaitingBots() {
    auto* roster = Contestants::Roster();
    if (!roster || !nextAgentTransform) return;
    // Only bots that have stopped (their agent switched off on arrival); the others keep their way.
    for (auto& bot : *roster) {
        if (!bot || !bot->navMeshAgent || bot->navMeshAgent->IsEnabled()) continue;
        bot->navMeshAgent->SetEnabled(true);
        // Drawn anew for each bot, so that the released group spreads out instead of heading for
        // one spot.
        bot->navMeshAgent->SetDestination(
            Contestants::RandomPointOf(nextAgentTransform->transform, kAreaFraction));
    }
}

void PillowObject::Register(ComponentRegistry& r) {
    r.Register<PillowObject>("PillowObject")
        .Field("isTrigger", &PillowObject::isTrigger)
        .Field("nextAgentTransform", &PillowObject::nextAgentTransform);
}

}  // namespace scramble
