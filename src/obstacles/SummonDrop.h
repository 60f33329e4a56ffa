#pragma once
// The drop both summoners make: a copy of a template under the summoner, placed above a bot drawn
// from the whole roster.
#include "platform/scene/Template.h"

namespace scramble {

class SceneObject;
class Transform;

class SummonDrop {
public:
    /// Copies `what` under `summoner` and places it `height` units above a bot drawn with
    /// Technical::RandomIndex from the roster. With no bot to draw (an empty roster, or a bot already
    /// destroyed) the copy stays where the template puts it under the summoner. Returns the copy.
    static SceneObject* AtRandomBot(const TemplateRef& what, Transform& summoner, float height);
    /// Seconds to the next drop: a real from 2.5 to 4.5, both included.
    static float NextDelay();
};

}  // namespace scramble
