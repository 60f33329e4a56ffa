#pragma once
// The rich text of labels: line breaks and the size tag "<size=N>...</size>" (N in reference
// pixels), which nests; "<color=#rrggbb>...</color>" and "<b>" are understood too, and any other
// tag is dropped rather than shown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace scramble {

struct TextRun {
    std::string text;
    /// Reference pixels.
    float size;
    std::optional<Color> color;
};

struct TextLine {
    std::vector<TextRun> runs;
    /// The tallest run's size, or the size in force for an empty line.
    float size = 0;
};

class RichText {
public:
    /// Splits `text` into lines of runs; `baseSize` is the size outside any tag.
    static std::vector<TextLine> Parse(std::string_view text, float baseSize);
    /// The text with every tag removed.
    static std::string Plain(std::string_view text);
};

}  // namespace scramble
