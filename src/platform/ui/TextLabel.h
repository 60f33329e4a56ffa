#pragma once
// Interface elements keep their state in their components, where game code and tests read and
// write it; drawing only reads that state.
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace scramble {

enum class TextAlign { Left, Center, Right };

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<TextAlign, const char*> values[] = {
        {TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}};
};

class TextLabel final : public Component {
public:
    /// May hold rich-text size tags: "<size=60>3 / 30</size>".
    std::string text;
    float fontSize = 48;
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool outline = true;
    /// Smallest height of any run on screen, in window pixels (0: none), so that small print stays
    /// legible where a narrow window shrinks the whole layout.
    float minPixelSize = 0;
};

}  // namespace scramble
