#pragma once
// One coloured floor of hexagons, built as group -> rows -> hexagons: every hexagon of the group
// takes the group's material when the group first becomes active.
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class HexagonGroupObject : public Component {
public:
    // Authored.
    /// The colour of every hexagon of the group.
    MaterialRef material;

    void Start() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
