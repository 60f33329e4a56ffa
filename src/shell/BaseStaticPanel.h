#pragma once
// The base of every screen: one instance per class, created hidden from "Panels/<ClassName>" on
// first access. Open and Close are the overridable show and hide; every caller goes through them,
// so a panel's own Close runs whether it is closed directly, by CloseWithDelay or by a delayed call.
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "shell/Instantiator.h"

namespace scramble {

/// Gives panels the game manager's UI camera without the panel base depending on the game manager.
void AssignPanelCamera(SceneObject& panelRoot);

template <class T>
class BaseStaticPanel : public Component {
public:
    /// Where the panel's template lives: "Panels/<ClassName>".
    static constexpr std::string_view TemplateFolder = "Panels/";
    /// The panel, created hidden on first access.
    static T* Instance() {
        if (T* t = slot.Get()) return t;
        SceneObject* root = Instantiator::CreatePanel(ComponentRegistry::Get().NameOf<T>());
        slot = nullptr;
        if (root && !root->Components().empty()) slot = dynamic_cast<T*>(root->Components().front().get());
        if (root) AssignPanelCamera(*root);
        return slot.Get();
    }
    static T* Existing() { return slot.Get(); }

    /// True while the panel's object is active in the hierarchy.
    virtual bool IsActive() const { return Object().ActiveInHierarchy(); }
    /// Every panel starts hidden. Overrides must call this first.
    void Awake() override { Object().SetActive(false); }
    virtual void Open() { Object().SetActive(true); }
    virtual void Close() { Object().SetActive(false); }
    /// Runs the panel's own Close `delay` seconds later (a delayed call bound to the panel's object,
    /// so the round end's cancel-all removes it too).
    void CloseWithDelay(float delay) {
        GetEngine().GetTweens().DelayedCall(
            delay, [this] { Close(); }, &Object());
    }

private:
    static inline Ref<T> slot;
};

}  // namespace scramble
