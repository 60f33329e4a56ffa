#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

/// A picture on a quad in the world (images on tiles and boards), facing the object's -z.
class SpriteRenderer : public Component {
public:
    SpriteRef sprite;
    Color color = Color::White();
    /// Width and height in world units before the object's scale.
    Vec2 size{1, 1};
};

}  // namespace scramble
