#pragma once
// A scene object: name, tag, layer, active flag, a transform in the hierarchy and an ordered list
// of components. Objects are owned by their Scene; keep Ref<SceneObject> to refer to one that may
// be destroyed.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace scramble {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag;
    int layer = 0;
    Transform transform{*this};

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activates or deactivates the object. Deactivating runs OnDisable on the components of every
    /// object that leaves the active hierarchy and stops their timed sequences; activating runs
    /// Awake (first time) and OnEnable.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// True from the Destroy call on; the object goes away at the end of that frame.
    bool IsDestroyPending() const { return destroyPending; }

    Scene& GetScene() const { return *scene; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first. Inactive objects are skipped unless
    /// includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : transform.Children())
            if (auto* t = c->Object().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (const auto& c : components)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* c : transform.Children())
            c->Object().template GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->Parent())
            if (auto* c = t->Object().template GetComponent<T>()) return c;
        return nullptr;
    }

    /// Adds a component built in code. Awake and OnEnable run at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), HookMaskOf<T>(), nullptr);
        return ref;
    }
    /// Adds a component made by a registry factory (templates use this).
    Component& Attach(std::unique_ptr<Component> component, uint32_t hookMask, const ComponentKind* kind);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    const std::shared_ptr<LifeToken>& Life() const { return life; }

private:
    friend class Scene;
    friend class Transform;
    friend class TemplateLibrary;
    friend class Component;
    void OnParentActivationChanged(bool wasActive);
    void PropagateActivation(bool active);
    void MarkActive(std::vector<Ref<SceneObject>>& woken);
    void ActivateComponents();
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c, bool stopSequences);

    Scene* scene;
    std::vector<std::unique_ptr<Component>> components;
    std::shared_ptr<LifeToken> life = std::make_shared<LifeToken>();
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyPending = false;
    bool constructing = false;  // no hooks while a template copy is being built
};

}  // namespace scramble
