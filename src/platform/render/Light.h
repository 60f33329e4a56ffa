/*
 * A directional light's settings as plain data, plus the text names that stand for its shadow
 * modes.
 */
#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace scramble {

enum class LightShadows { None, Soft };

template <>
struct EnumNames<LightShadows> {
    // Pairs each mode with its spelling; a mode added to the enum needs its own pair here.
    static constexpr std::pair<LightShadows, const char*> values[] = {{LightShadows::None, "None"},
                                                                      {LightShadows::Soft, "Soft"}};
};

/// A directional light shining along its object's forward.
class Light : public Component {
public:
    LightShadows shadows = LightShadows::Soft;
    Color color = Color::White();
    float intensity = 1;
};

}  // namespace scramble
