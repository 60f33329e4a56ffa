/*
 * Drives a manually stepped physics world with one Simulate call per Update, its length taken from
 * DeltaTime.
 */
#include "player/PhysicsSimulationUpdater.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace scramble {

float PhysicsSimulationUpdater::DeltaTime() const {
    return std::max(GetEngine().GetTime().deltaTime, 0.00001f);
}

void PhysicsSimulationUpdater::Update() {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Time scale is tested here because DeltaTime never returns zero: a paused world would still
    // creep forward.
    if (!world || world->autoSimulation || GetEngine().GetTime().timeScale == 0) return;
    world->Simulate(DeltaTime());
}

void PhysicsSimulationUpdater::Register(ComponentRegistry& registry) {
    registry.Register<PhysicsSimulationUpdater>("PhysicsSimulationUpdater");
}

}  // namespace scramble
