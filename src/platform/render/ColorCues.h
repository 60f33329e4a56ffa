#pragma once
// Colours that tell something in a minigame (the tiles of a colour-guessing floor, the layers of the hexagon
// floors, the gates) never tell it by colour alone: each such colour carries a symbol, drawn on
// every surface and swatch of that colour, so that a player who cannot tell the colours apart
// still can tell the choices apart, even in greyscale. The same colour always carries the same
// symbol, so the board that asks for a colour shows the symbol of the tiles that answer it.
//
// Each cue also has a stand-in from the Okabe-Ito palette, which the colour-blind setting puts in
// place of the game's own colour.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace scramble {

struct ColorCue {
    /// The colour word, lower case, as sprite names and materials spell it ("red").
    std::string_view word;
    /// A shape word of the sprite painter ("heart").
    std::string_view symbol;
    /// The colour in the colour-blind-safe palette.
    Color safe;
};

/// Every colour that carries a symbol.
const std::vector<ColorCue>& ColorCues();
/// The cue of a colour word in any case, or nullptr.
const ColorCue* FindColorCue(std::string_view word);
/// The sprite of the symbol as it is drawn over a surface: white with an ink outline, which reads on
/// light and dark colours alike.
std::string CueSymbolSprite(const ColorCue& cue);
/// The colour words that carry a cue, for messages ("red, orange, ...").
std::string ColorCueWords();

}  // namespace scramble
