/*
 * Connects a panel's code to its buttons by searching the layout for an object's name and storing
 * the action on the Button found there.
 */
#include "flow/panels/PanelButtons.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace scramble {

namespace {
// An object is tested before its own children, and its whole subtree before its next sibling, so
// the first match in that order wins when names repeat. The root itself is not tested.
SceneObject* FindDescendant(SceneObject& root, std::string_view name) {
    for (Transform* child : root.transform.Children()) {
        if (child->Object().name == name) return &child->Object();
        if (SceneObject* found = FindDescendant(child->Object(), name)) return found;
    }
    return nullptr;
}
}  // namespace

bool PanelButtons::Bind(SceneObject& panelRoot, std::string_view name, std::function<void()> action) {
    SceneObject* object = FindDescendant(panelRoot, name);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) {
        Log::Diag("flow", "panel '" + panelRoot.name + "' has no button named '" + std::string(name) +
                              "'; add an object of that name with a Button to its layout");
        return false;
    }
    // Assigning replaces an action bound earlier, so a button runs only the last one.
    button->onClick = std::move(action);
    return true;
}

}  // namespace scramble
