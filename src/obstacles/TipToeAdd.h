#pragma once
// The hidden path's record of the solid tiles found so far, in the order they were found, and the
// bots' guide along it. Every hidden-path course carries exactly one.
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class TipToeObject;

class TipToeAdd : public Component {
public:
    // Authored.
    /// The goal area: its position is the centre, its world scale in x and z the extent.
    Ref<SceneObject> goalTransform;

    // Live state.
    /// The solid tiles found so far, each once, in the order of their first discovery. Read by the
    /// bots and their course triggers (the newest is at count - 1).
    std::vector<Ref<TipToeObject>> tipToeObjectList;

    /// A solid tile was stepped on: records it the first time, and sends every bot to it when it is
    /// the first tile found, or to the goal when it borders the goal.
    void AddTipToe(TipToeObject& tile);
    /// The head of the trail: the index of the found tile furthest along `forward` (a floor direction,
    /// the course's), and of the tiles in that row (within half a tile of it) the newest; -1 for an
    /// empty list. Tiles are not found in trail order: a bot squeezed out of the crowd onto a tile
    /// of a row passed long ago makes that tile the newest, and a trail that followed it would lead
    /// the whole field back to a dead end whose unfound neighbours all give way.
    int TrailHead(const Vec3& forward) const;
    /// A random point of the tile at `index` (within a third of its size from its centre); the world
    /// origin for an empty list. [Limit: 0 <= index < count; the origin otherwise]
    Vec3 GetRandomPosition(int index);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
