#pragma once
// Makes its object's mesh (the object's MeshHolder, in the object's world placement) part of the
// geometry of the nearest NavMeshSurface above it, for as long as the object is active and the marker
// enabled. Upward faces within the slope limit become walkable; everything else blocks, so a marker
// on a wall or a pillow keeps agents out of the space it fills.
//
// The mesh and placement are read at the navigation step after the marker switches on (so a marker
// added in code may still be placed in the same frame); a marker that moves later is not followed
// unless Refresh is called.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class NavMeshSurface;

class NavSourceMarker : public Component {
public:
    /// The surface this marker feeds; nullptr while it is switched off or when no surface is above it.
    NavMeshSurface* Surface() const { return surface; }
    /// Reads the mesh and placement again at the next navigation step: the tiles the source left
    /// and the tiles it now covers are rebuilt.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    static void Register(ComponentRegistry& registry);

private:
    // Live state
    NavMeshSurface* surface = nullptr;
};

}  // namespace scramble
