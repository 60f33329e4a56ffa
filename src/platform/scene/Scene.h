#pragma once
// The one scene of a run: owns every object, keeps the lists of components with per-frame hooks,
// and applies destroys at the end of the frame.
//
// Walks over the per-frame lists survive objects being made, deactivated or destroyed while they
// run: a walk covers the entries present when it began, skips entries removed meanwhile, and
// components that become active during a walk take part from the next frame on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace scramble {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return *engine; }

    /// Makes an empty active object under `parent` (a root when nullptr), local placement zero.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Destroys the object and its descendants at the end of this frame (or of the frame in which
    /// `delaySeconds` of game time have passed). Destroying twice is harmless.
    void Destroy(SceneObject& object, float delaySeconds = 0);
    void Destroy(Component& component);

    /// First active object with that name, in creation order; nullptr when none.
    SceneObject* Find(std::string_view name) const;
    /// First active and enabled component of kind T, in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects) {
            if (o->destroyPending || (!includeInactive && !o->activeInHierarchy)) continue;
            for (const auto& c : o->components)
                if (auto* t = ComponentAs<T>(c.get()); t && (includeInactive || c->IsEnabled())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects) {
            if (o->destroyPending || (!includeInactive && !o->activeInHierarchy)) continue;
            for (const auto& c : o->components)
                if (auto* t = ComponentAs<T>(c.get()); t && (includeInactive || c->IsEnabled()))
                    out.push_back(t);
        }
        return out;
    }

    const std::vector<Transform*>& RootTransforms() const { return roots; }
    /// The last number handed to a changed transform (see Transform::ChangedSince).
    uint64_t TransformStamp() const { return transformStamps; }
    /// A number that moves on whenever the hierarchy changes: an object made, destroyed or
    /// re-parented, a component added or removed, an object entering or leaving the active hierarchy.
    /// While it stands, a walk of the hierarchy (GetComponentsInChildren) finds what it found before,
    /// in the same order, so whoever walks it every frame can keep the answer.
    uint64_t HierarchyStamp() const { return hierarchyStamps; }
    size_t ObjectCount() const { return objects.size(); }
    /// Changes whenever a component joins or leaves the scene's active and enabled ones (made,
    /// enabled, activated, or disabled, deactivated, destroyed), and is never the same in two
    /// scenes: a list of the active components of a kind holds while it stays.
    uint64_t ActiveSetStamp() const { return activeSetStamp; }

    /// Index of a named layer ("Default" is 0); new names get the next free index up to 31.
    int LayerIndex(std::string_view name);
    std::string_view LayerName(int index) const;

    // Frame steps, called by the engine in frame order.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ApplyDestroys(double gameTime);

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;
    friend class TemplateLibrary;
    void Reparent(Transform& t, Transform* newParent);
    uint64_t NextTransformStamp() { return ++transformStamps; }
    void NoteHierarchyChange() { ++hierarchyStamps; }
    void Register(Component& c);
    void Unregister(Component& c);
    void DestroyNow(SceneObject& o);
    void Compact();

    Engine* engine;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<Transform*> roots;
    std::vector<Component*> updates;
    std::vector<Component*> lateUpdates;
    std::vector<Ref<Component>> pendingStarts;
    struct PendingDestroy {
        Ref<SceneObject> object;
        double at;
    };
    std::vector<PendingDestroy> destroys;
    std::vector<std::string> layers{"Default"};
    bool needsCompact = false;
    uint64_t transformStamps = 0;
    uint64_t activeSetStamp;
    uint64_t hierarchyStamps = 0;
};

}  // namespace scramble
