#pragma once
// Creates the copies of the manager and panel templates ("Managers/" or "Panels/" followed by the
// class name) under the game manager's parents, named exactly as the class.
#include <string_view>

namespace scramble {

class SceneObject;

class Instantiator {
public:
    /// Copies "Panels/<type>" under the panel parent; nullptr (and a log line) when it cannot load.
    static SceneObject* CreatePanel(std::string_view type);
    /// Copies "Managers/<type>" under the manager parent; nullptr (and a log line) when it cannot load.
    static SceneObject* CreateManager(std::string_view type);
};

}  // namespace scramble
