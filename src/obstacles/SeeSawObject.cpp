#include "obstacles/SeeSawObject.h"

#include <algorithm>

#include "bots/EnemyObject.h"
#include "obstacles/Contestants.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace scramble {

namespace {
constexpr float kLevelSeconds = 2;
constexpr float kLevelDelay = 2;
constexpr float kNoLevelling = -1;
}  // namespace

void SeeSawObject::Start() {
    hinge = Object().GetComponent<HingeJoint>();
    // The second child is the stand: it must stay still while the board tilts.
    if (GetTransform().ChildCount() > 1) {
        Transform* stand = GetTransform().GetChild(1);
        stand->SetParent(GetTransform().Parent(), true);
    }
}

float SeeSawObject::HingeAngle() const {
    return hinge ? hinge->Angle() : 0;
}

void SeeSawObject::SetAngularDrag(float drag) {
    if (auto* body = Object().GetComponent<Rigidbody>()) body->angularDrag = drag;
}

void SeeSawObject::OnCollisionEnter(const Collision& collision) {
    SceneObject& body = collision.BodyObject();
    seeSawObjectList.emplace_back(&body);
    SetAngularDrag(kOccupiedAngularDrag);
    if (!Contestants::IsEnemy(body)) return;
    // The bot has made it onto the see-saw: it no longer waits for one to level out.
    if (auto* bot = body.GetComponent<EnemyObject>()) bot->seeSawObjects = nullptr;
    timer = kNoLevelling;
}

void SeeSawObject::OnCollisionExit(const Collision& collision) {
    SceneObject* body = &collision.BodyObject();
    auto it = std::find_if(seeSawObjectList.begin(), seeSawObjectList.end(),
                           [&](const Ref<SceneObject>& o) { return o == body; });
    if (it != seeSawObjectList.end()) seeSawObjectList.erase(it);
    std::erase_if(seeSawObjectList, [](const Ref<SceneObject>& o) { return !o; });
    if (!seeSawObjectList.empty()) return;
    SetAngularDrag(kFreeAngularDrag);
    timer = kLevelDelay;
}

void SeeSawObject::Update() {
    if (timer == kNoLevelling) return;
    timer -= GetEngine().GetTime().deltaTime;
    if (timer > 0) return;
    timer = kNoLevelling;
    // The tween sets the board's pose, which leaves the body's spin as it was: a board left swinging
    // (angular drag 0 while free) would swing on once the tween lets go. It comes to rest level.
    StopSpin();
    Ref<SeeSawObject> self(this);
    GetEngine().GetTweens().Rotate(Object(), Vec3::Zero(), kLevelSeconds).OnComplete([self] {
        if (self) self->StopSpin();
    });
}

void SeeSawObject::StopSpin() {
    if (auto* body = Object().GetComponent<Rigidbody>()) body->SetAngularVelocity(Vec3::Zero());
}

void SeeSawObject::Register(ComponentRegistry& r) {
    r.Register<SeeSawObject>("SeeSawObject");
}

}  // namespace scramble
