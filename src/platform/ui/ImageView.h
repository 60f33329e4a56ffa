#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

class ImageView final : public Component {
public:
    SpriteRef sprite;
    Color color = Color::White();
    /// Fraction shown, 0..1 (left to right).
    float fillAmount = 1;
    /// A rounded panel shape behind the sprite (or alone when no sprite).
    float cornerRadius = 0;
};

}  // namespace scramble
