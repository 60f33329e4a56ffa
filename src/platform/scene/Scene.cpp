/*
 * Owns a scene's objects and drives their components from creation to destruction. Register puts a
 * component in the update lists and queues its Start; RunStarts, RunUpdates and RunLateUpdates
 * walk those lists, and Unregister empties its slots. Destroying an object only queues it, and
 * ApplyDestroys later removes it with its children and then closes the gaps in the lists. That
 * call moves entries, so it must not run inside an update pass.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace scramble {

namespace {
// Shared by every scene, so that a scene made where another was never repeats its stamps.
uint64_t NextActiveSetStamp() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}
}  // namespace

Scene::Scene(Engine& e) : engine(&e), activeSetStamp(NextActiveSetStamp()) {}

Scene::~Scene() {
    // Tear down without hooks into a half-destroyed engine: children before parents, no OnDisable.
    updates.clear();
    lateUpdates.clear();
    while (!objects.empty()) objects.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    // The object lives behind a unique_ptr, so the returned reference stays valid when the list
    // grows.
    objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects.back();
    o.transform.parent = parent;
    o.transform.Touch();
    if (parent)
        parent->children.push_back(&o.transform);
    else
        roots.push_back(&o.transform);
    // A new object under an inactive parent starts inactive; one without a parent starts active.
    o.activeInHierarchy = !parent || parent->Object().ActiveInHierarchy();
    NoteHierarchyChange();
    return o;
}

void Scene::Reparent(Transform& t, Transform* newParent) {
    // The old list must be picked before the parent changes, because a transform sits either in
    // its parent's children or in the roots.
    auto& from = t.parent ? t.parent->children : roots;
    from.erase(std::remove(from.begin(), from.end(), &t), from.end());
    t.parent = newParent;
    (newParent ? newParent->children : roots).push_back(&t);
    NoteHierarchyChange();
}

void Scene::Destroy(SceneObject& object, float delaySeconds) {
    // -1 means the next ApplyDestroys. With a delay of 2.5 at time 12 the object goes once the
    // game time reaches 14.5.
    double at = delaySeconds > 0 ? engine->GetTime().time + delaySeconds : -1;
    destroys.push_back({Ref<SceneObject>(&object), at});
    // Hides the object from Find at once, although it lives until ApplyDestroys. A delayed one
    // stays findable until its time comes.
    if (delaySeconds <= 0) object.destroyPending = true;
}

// Unlike an object, a component goes immediately: the erase frees it, so the caller must not use
// the reference afterwards.
void Scene::Destroy(Component& component) {
    SceneObject& o = component.Object();
    for (auto it = o.components.begin(); it != o.components.end(); ++it) {
        if (it->get() != &component) continue;
        o.DeactivateComponent(component, true);
        component.OnDestroy();
        o.components.erase(it);
        NoteHierarchyChange();
        return;
    }
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects)
        if (o->activeInHierarchy && !o->destroyPending && o->name == name) return o.get();
    return nullptr;
}

int Scene::LayerIndex(std::string_view name) {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return int(i);
    // The 32nd name gets index 31; a further new name falls back to index 0.
    if (layers.size() >= 32) {
        Log::Diag("scene", "no layer left for '" + std::string(name) + "'; using Default");
        return 0;
    }
    layers.emplace_back(name);
    return int(layers.size() - 1);
}

std::string_view Scene::LayerName(int index) const {
    return index >= 0 && size_t(index) < layers.size() ? std::string_view(layers[size_t(index)]) : "Default";
}

void Scene::Register(Component& c) {
    activeSetStamp = NextActiveSetStamp();
    if (c.hookMask & hooks::kUpdate) {
        // The component remembers its position, so Unregister finds its entry without a search.
        c.updateSlot = int(updates.size());
        updates.push_back(&c);
    }
    if (c.hookMask & hooks::kLateUpdate) {
        c.lateUpdateSlot = int(lateUpdates.size());
        lateUpdates.push_back(&c);
    }
    if (!c.started) pendingStarts.emplace_back(&c);
}

void Scene::Unregister(Component& c) {
    activeSetStamp = NextActiveSetStamp();
    if (c.updateSlot >= 0) {
        // Emptied rather than erased, because an update pass may be walking the list by index:
        // erasing entry 2 would move entry 3 into its place and the pass would skip it.
        updates[size_t(c.updateSlot)] = nullptr;
        c.updateSlot = -1;
        needsCompact = true;
    }
    if (c.lateUpdateSlot >= 0) {
        lateUpdates[size_t(c.lateUpdateSlot)] = nullptr;
        c.lateUpdateSlot = -1;
        needsCompact = true;
    }
}

void Scene::RunStarts() {
    // Starts may enable more components; those start in this same pass.
    for (size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* c = pendingStarts[i].Get();
        // A component may have been destroyed, disabled or already started since it was queued.
        // One skipped while disabled is queued again by its next Register.
        if (!c || c->started || !c->enabledInScene) continue;
        // Set before the call, so that a component registered again during its own Start is not
        // started twice.
        c->started = true;
        c->Start();
    }
    pendingStarts.clear();
}

void Scene::RunUpdates() {
    // The count is fixed up front: components registered during the pass land behind it and get
    // their first Update in the next one.
    size_t n = updates.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = updates[i]) c->Update();
}

void Scene::RunLateUpdates() {
    size_t n = lateUpdates.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = lateUpdates[i]) c->LateUpdate();
}

void Scene::Compact() {
    // Moves live entries forward in their order and corrects their slots: [A, empty, C] becomes
    // [A, C], with C's slot going from 2 to 1.
    auto squeeze = [](std::vector<Component*>& list, int Component::*slot) {
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->*slot = int(w);
            ++w;
        }
        list.resize(w);
    };
    squeeze(updates, &Component::updateSlot);
    squeeze(lateUpdates, &Component::lateUpdateSlot);
    needsCompact = false;
}

void Scene::DestroyNow(SceneObject& o) {
    // Children first, so that every OnDestroy still sees its parents.
    std::vector<Ref<SceneObject>> kids;
    // Works on a copy, since each destroyed child erases itself from this list. Weak references
    // skip a child that a hook has already removed.
    for (Transform* t : o.transform.children) kids.emplace_back(&t->Object());
    for (auto& k : kids)
        if (SceneObject* c = k.Get()) DestroyNow(*c);
    if (o.activeInHierarchy) {
        o.activeInHierarchy = false;
        NoteHierarchyChange();
        for (auto& c : o.components) o.DeactivateComponent(*c, true);
    } else {
        for (auto& c : o.components) c->StopAllSequences();
    }
    // OnDestroy goes only to components that were awoken.
    for (auto& c : o.components)
        if (c->awoken) c->OnDestroy();
    auto& siblings = o.transform.parent ? o.transform.parent->children : roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &o.transform), siblings.end());
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& p) { return p.get() == &o; });
    // Frees `o`, so nothing after this may touch it.
    if (it != objects.end()) objects.erase(it);
    NoteHierarchyChange();
}

void Scene::ApplyDestroys(double gameTime) {
    if (!destroys.empty()) {
        // The due objects are gathered before any is destroyed, because hooks may call Destroy and
        // add to the queue. Such requests wait for the next call.
        std::vector<PendingDestroy> keep;
        std::vector<Ref<SceneObject>> now;
        for (auto& d : destroys) {
            if (!d.object) continue;
            if (d.at < 0 || d.at <= gameTime) {
                d.object->destroyPending = true;
                now.push_back(d.object);
            } else {
                keep.push_back(d);
            }
        }
        destroys = std::move(keep);
        // An object queued twice, or gone along with its parent, reads as null here and is
        // skipped.
        for (auto& r : now)
            if (SceneObject* o = r.Get()) DestroyNow(*o);
    }
    // Comes last to cover slots emptied by the destruction above, and runs without any destroys
    // too, since disabling also leaves gaps.
    if (needsCompact) Compact();
}

}  // namespace scramble
