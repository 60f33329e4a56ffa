#pragma once
// Contestants with the real controller, mover and physics, driven the way a bot drives its
// controller: UpdateMovement each frame with a world direction the test chooses.
#include "platform/anim/Animator.h"
#include "platform/physics/PhysicsTestContext.h"
#include "player/FigureAnimation.h"
#include "player/SimpleCharacterController.h"

namespace scramble::testing {

/// Calls UpdateMovement every frame while enabled; a disabled driver is a stage not yet begun.
class TestDriver : public Component {
public:
    SimpleCharacterController* controller = nullptr;
    Vec3 direction{};
    void Update() override { controller->UpdateMovement(direction, GetEngine().GetTime().deltaTime); }
};

class ControllerTestContext : public PhysicsTestContext {
protected:
    void SetUp() override {
        PhysicsTestContext::SetUp();
        InstallFigureAnimation(*engine);
        // The reference frame bots steer by, looking along +z.
        scene().CreateObject("CamyTest");
    }

    struct Contestant {
        SimpleCharacterController* controller;
        CharacterMover* mover;
        Animator* animator;
        TestDriver* driver;
        Transform& transform() const { return controller->GetTransform(); }
        Vec3 Position() const { return transform().Position(); }
    };

    Contestant CreateContestant(Vec3 feet, const std::string& name = "Contestant") {
        CharacterMover& mover = CreateMover(feet, name);
        SceneObject& o = mover.Object();
        SceneObject& body = scene().CreateObject("Body", &o.transform);
        auto& animator = body.AddComponent<Animator>();
        auto& controller = o.AddComponent<SimpleCharacterController>();
        controller.isPlayer = false;  // driven like a bot: no joystick, no stage manager
        auto& driver = o.AddComponent<TestDriver>();
        driver.controller = &controller;
        return {&controller, &mover, &animator, &driver};
    }

    bool Grounded(const Contestant& c) {
        GroundInfo info;
        return c.controller->groundDetector->DetectGround(info) && info.isOnFloor;
    }
};

}  // namespace scramble::testing
