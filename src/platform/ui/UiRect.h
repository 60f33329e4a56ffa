#pragma once
// Layout of an interface element: sizes and offsets are in reference pixels of a 1920 x 1080
// screen and scale with the window's height; anchors are fractions of the parent rect (0, 0 bottom
// left; 1, 1 top right).
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace scramble {

class UiRect final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// Offset of the rect's centre from the anchor point (or the anchor rect's centre), reference px.
    Vec2 offset{0, 0};
    /// Size in reference px, added to the span between the anchors.
    Vec2 size{100, 100};
};

}  // namespace scramble
