#pragma once
// A headless engine with a physics world, a fixed frame time and seed, and builders for small
// courses, so that physics tests read as short stories.
#include "platform/mover/CharacterMover.h"
#include "platform/mover/GroundDetector.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

namespace scramble::testing {

class PhysicsTestContext : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        world = &engine->AddSystem(std::make_unique<PhysicsWorld>());
    }

    /// A static floor whose top face is at y = top.
    BoxCollider& CreateFloor(float top = 0, Vec3 size = {60, 1, 60}) {
        return CreateStaticBox("Floor", {0, top - size.y / 2, 0}, size);
    }
    BoxCollider& CreateStaticBox(const std::string& name, Vec3 centre, Vec3 size, Quat rotation = {}) {
        SceneObject& o = scene().CreateObject(name);
        o.transform.SetPositionAndRotation(centre, rotation);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    Rigidbody& CreateDynamicBox(const std::string& name, Vec3 centre, Vec3 size = {1, 1, 1}, float mass = 1) {
        SceneObject& o = scene().CreateObject(name);
        o.transform.SetPosition(centre);
        o.AddComponent<BoxCollider>().size = size;
        auto& rb = o.AddComponent<Rigidbody>();
        rb.mass = mass;
        return rb;
    }
    Rigidbody& CreateDynamicSphere(const std::string& name, Vec3 centre, float radius = 0.5f) {
        SceneObject& o = scene().CreateObject(name);
        o.transform.SetPosition(centre);
        o.AddComponent<SphereCollider>().radius = radius;
        return o.AddComponent<Rigidbody>();
    }
    /// A contestant's physical parts: feet at `feet`, a 2-unit capsule of radius 0.5 above them.
    CharacterMover& CreateMover(Vec3 feet, const std::string& name = "Contestant") {
        SceneObject& o = scene().CreateObject(name);
        o.tag = "Player";
        o.transform.SetPosition(feet);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.center = {0, 1, 0};
        auto& rb = o.AddComponent<Rigidbody>();
        rb.freezeRotation = true;
        auto& mover = o.AddComponent<CharacterMover>();
        o.AddComponent<GroundDetector>();
        return mover;
    }

    void SimulateSingleStep() { Frame(); }

    PhysicsWorld* world = nullptr;
};

}  // namespace scramble::testing
