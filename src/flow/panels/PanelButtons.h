#pragma once
// Panels bind their buttons in code, by the name of the button's object in the panel's layout, so
// that a layout can be rearranged freely as long as the names stay.
#include <functional>
#include <string_view>

namespace scramble {

class SceneObject;

class PanelButtons {
public:
    /// Binds `action` to the Button on the descendant of `panelRoot` named `name` (searched depth
    /// first, hidden objects included). Returns false, with a diagnostic, when the layout has none.
    static bool Bind(SceneObject& panelRoot, std::string_view name, std::function<void()> action);
};

}  // namespace scramble
