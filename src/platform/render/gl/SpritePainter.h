#pragma once
// Pictures for sprite ids, drawn in code: there is no downloaded art. An id is "<Folder>/<Name>"
// ("Match/Star", "Match/Red", "UI/Lock", "Stages/<course>"). Names are read as words: a
// colour word picks the colour, a shape or object word the picture ("Match/Red Star", "Match/Apple",
// "Match/Blue" is a swatch). Unknown names still get a stable, distinct picture chosen from a hash
// of the id, so every id reads differently from its neighbours. A swatch of a colour that tells a
// choice carries that colour's symbol (platform/render/ColorCues.h).
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/render/gl/Image.h"

namespace scramble {

class SpritePainter {
public:
    /// Paints the picture of `id` at `size` x `size` pixels with a transparent background; with
    /// `safePalette`, colour words that carry a cue take their colour-blind-safe stand-ins.
    static Image Paint(std::string_view id, int size, bool safePalette = false);
    /// A card for a stage whose course cannot be rendered: a sky-to-grass gradient with the stage's
    /// picture and colour.
    static Image PaintStageCard(std::string_view stageName, int width, int height);
    /// The colour named by a word of `name` ("Red", "sky blue"...), if any.
    static std::optional<Color> NamedColor(std::string_view name, bool safePalette = false);
    /// A bright colour chosen by a hash of `text`.
    static Color HashColor(std::string_view text);
};

}  // namespace scramble
