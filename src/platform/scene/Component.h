#pragma once
// Components: the behaviour attached to scene objects.
//
// Order guarantees of the hooks (every hook runs on the frame thread):
// - Awake (the creation step) runs once, when the component's object is first active in the
//   hierarchy; for a template copy this is while the template is copied, before Instantiate returns.
//   OnEnable follows Awake at once, and runs again each time the component becomes active and enabled.
// - Start runs once, at the beginning of the first frame's per-frame steps after the component became
//   active and enabled, and always before its first Update.
// - Update runs each frame for active, enabled components, in the order they became active;
//   LateUpdate likewise, after physics.
// - OnDisable runs when the object leaves the active hierarchy or the component is disabled; it also
//   stops the timed sequences the component owns when its object is deactivated.
// - OnDestroy runs at the end of the frame in which the object was destroyed.
// - Trigger and contact hooks run after each fixed physics step, only for active, enabled components.
// Only the hooks a component kind overrides cost anything per frame.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Ref.h"

namespace scramble {

class SceneObject;
class Transform;
class Engine;
class Collider;
struct Collision;
class Sequence;
struct ComponentKind;

namespace hooks {
enum : uint32_t {
    kUpdate = 1u << 0,
    kLateUpdate = 1u << 1,
    kStart = 1u << 2,
    kTrigger = 1u << 3,
    kCollision = 1u << 4,
};
}

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool IsEnabled() const { return enabled; }
    /// Enables or disables the component's hooks; the object stays as it is.
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    /// The registered kind (name, fields); nullptr for kinds never registered.
    const ComponentKind* Kind() const { return kind; }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

    /// Starts a timed sequence owned by this component. It runs at once up to its first wait, and
    /// is stopped (never resumed) when this component's object is deactivated or destroyed.
    void StartSequence(Sequence sequence);
    /// Stops every sequence this component owns.
    void StopAllSequences();
    size_t RunningSequences() const;

    uint32_t HookMask() const { return hookMask; }
    const std::shared_ptr<LifeToken>& Life() const { return life; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class SequenceScheduler;
    friend class TemplateLibrary;
    SceneObject* object = nullptr;
    const ComponentKind* kind = nullptr;
    std::shared_ptr<LifeToken> life = std::make_shared<LifeToken>();
    uint32_t hookMask = 0;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledInScene = false;  // OnEnable ran and OnDisable has not
    int updateSlot = -1;
    int lateUpdateSlot = -1;
    std::vector<uint32_t> sequenceIds;
};

/// Which hooks kind T overrides; a hook counts as overridden when T or a base between T and
/// Component declares it.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= hooks::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= hooks::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) mask |= hooks::kStart;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
        mask |= hooks::kTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>)
        mask |= hooks::kCollision;
    return mask;
}

/// `component` as a T, or nullptr. A final kind has no kinds below it, so one comparison of the
/// dynamic type answers; the interface's kinds are final because the interface looks them up among
/// every component of every panel in each frame.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>)
        return component && typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    else
        return dynamic_cast<T*>(component);
}

}  // namespace scramble
