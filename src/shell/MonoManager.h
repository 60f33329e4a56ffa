#pragma once
// The base of every manager: one instance per class for the whole run, reached through
// Instance(), created from the template "Managers/<ClassName>" on first access.
//
// Hooks: the creation step is Awake (it runs while the template is copied, before Instance() has
// stored the copy, so a creation step must never look up its own class); the start step is Start;
// the destruction step is OnDestroy; Create() is called once by the start-up sequence. A manager
// whose object was destroyed is absent, and the next access creates a fresh copy.
#include "platform/scene/ComponentRegistry.h"
#include "shell/Instantiator.h"

namespace scramble {

template <class T>
class MonoManager : public Component {
public:
    /// Where the manager's template lives: "Managers/<ClassName>".
    static constexpr std::string_view TemplateFolder = "Managers/";
    /// The manager, created on first access; nullptr only when its template is missing or its
    /// root's first component is not a T (a set-up fault, logged).
    static T* Instance() {
        if (T* t = slot.Get()) return t;
        SceneObject* root = Instantiator::CreateManager(ComponentRegistry::Get().NameOf<T>());
        slot = nullptr;
        if (root && !root->Components().empty()) slot = dynamic_cast<T*>(root->Components().front().get());
        return slot.Get();
    }
    /// The manager if it exists now, without creating it.
    static T* Existing() { return slot.Get(); }

    /// Called once by the start-up sequence right after the manager's lookup.
    virtual void Create() {}

protected:
    /// For a manager placed in the scene rather than made from a template (the game manager).
    static void RegisterInstance(T* instance) { slot = instance; }

private:
    static inline Ref<T> slot;
};

}  // namespace scramble
