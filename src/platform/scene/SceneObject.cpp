#include "platform/scene/SceneObject.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/sequence/Sequence.h"

namespace scramble {

SceneObject::SceneObject(Scene& s, std::string n) : name(std::move(n)), scene(&s) {}

SceneObject::~SceneObject() = default;

Component& SceneObject::Attach(std::unique_ptr<Component> component, uint32_t hookMask,
                               const ComponentKind* kind) {
    Component& c = *component;
    c.object = this;
    c.hookMask = hookMask;
    c.kind = kind;
    components.push_back(std::move(component));
    scene->NoteHierarchyChange();
    if (activeInHierarchy && !constructing) ActivateComponent(c);
    return c;
}

void SceneObject::ActivateComponent(Component& c) {
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
        // Awake may have deactivated the object or disabled the component.
        if (!activeInHierarchy || destroyPending) return;
    }
    if (c.enabled && !c.enabledInScene) {
        c.enabledInScene = true;
        scene->Register(c);
        c.OnEnable();
    }
}

void SceneObject::DeactivateComponent(Component& c, bool stopSequences) {
    if (c.enabledInScene) {
        c.enabledInScene = false;
        scene->Unregister(c);
        c.OnDisable();
    }
    if (stopSequences) c.StopAllSequences();
}

void SceneObject::PropagateActivation(bool active) {
    if (active) {
        // The whole subtree is active before the first hook runs, as a game engine's scene is: a
        // creation step that looks for another object of the same copy (the player's controller
        // finding the main camera) finds it whatever their order.
        std::vector<Ref<SceneObject>> woken;
        MarkActive(woken);
        for (auto& ref : woken) {
            SceneObject* o = ref.Get();
            if (o && o->activeInHierarchy) o->ActivateComponents();
        }
        return;
    }
    activeInHierarchy = false;
    scene->NoteHierarchyChange();
    // Walk a stable copy: hooks may add components or children.
    std::vector<Component*> list;
    list.reserve(components.size());
    for (auto& c : components) list.push_back(c.get());
    for (size_t i = 0; i < list.size(); ++i) {
        if (activeInHierarchy) return;  // a hook flipped us back; that call propagated itself
        DeactivateComponent(*list[i], true);
    }
    std::vector<Ref<SceneObject>> kids;
    kids.reserve(transform.children.size());
    for (Transform* t : transform.children) kids.emplace_back(&t->Object());
    for (auto& k : kids) {
        SceneObject* o = k.Get();
        if (!o || !o->activeSelf || o->transform.parent != &transform) continue;
        if (o->activeInHierarchy) o->PropagateActivation(false);
    }
}

void SceneObject::MarkActive(std::vector<Ref<SceneObject>>& woken) {
    activeInHierarchy = true;
    scene->NoteHierarchyChange();
    woken.emplace_back(this);
    for (Transform* t : transform.children) {
        SceneObject& o = t->Object();
        if (o.activeSelf && !o.activeInHierarchy && !o.destroyPending) o.MarkActive(woken);
    }
}

void SceneObject::ActivateComponents() {
    // Walk a stable copy: hooks may add components or children.
    std::vector<Component*> list;
    list.reserve(components.size());
    for (auto& c : components) list.push_back(c.get());
    for (Component* c : list) {
        if (!activeInHierarchy || destroyPending)
            return;  // a hook deactivated us; that call propagated itself
        ActivateComponent(*c);
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    if (constructing) return;
    bool parentActive = !transform.parent || transform.parent->Object().activeInHierarchy;
    bool now = activeSelf && parentActive && !destroyPending;
    if (now != activeInHierarchy) PropagateActivation(now);
}

void SceneObject::OnParentActivationChanged(bool wasActive) {
    if (constructing) return;
    bool parentActive = !transform.parent || transform.parent->Object().activeInHierarchy;
    bool now = activeSelf && parentActive && !destroyPending;
    if (now != wasActive) PropagateActivation(now);
}

// ---- Component ----

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return object->transform;
}

Engine& Component::GetEngine() const {
    return object->GetScene().GetEngine();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && object && object->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!object || object->constructing) return;
    if (value) {
        if (object->ActiveInHierarchy()) object->ActivateComponent(*this);
    } else {
        object->DeactivateComponent(*this, false);
    }
}

void Component::StartSequence(Sequence sequence) {
    if (!object || !object->ActiveInHierarchy()) return;  // an inactive owner's sequence would stop at once
    uint32_t id = GetEngine().Sequences().Start(*this, std::move(sequence));
    if (id) sequenceIds.push_back(id);
}

void Component::StopAllSequences() {
    if (sequenceIds.empty()) return;
    auto ids = std::move(sequenceIds);
    sequenceIds.clear();
    auto& scheduler = GetEngine().Sequences();
    for (uint32_t id : ids) scheduler.Stop(id);
}

size_t Component::RunningSequences() const {
    size_t n = 0;
    auto& scheduler = GetEngine().Sequences();
    for (uint32_t id : sequenceIds) n += scheduler.IsRunning(id) ? 1 : 0;
    return n;
}

}  // namespace scramble
