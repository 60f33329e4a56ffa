#include "platform/render/ColorCues.h"

#include <cctype>

namespace scramble {

const std::vector<ColorCue>& ColorCues() {
    // Symbols that stay distinct when small, far away or seen from an angle; the stand-ins are the
    // Okabe-Ito colours (purple, which that palette lacks once pink takes its reddish purple, is
    // Tol's indigo, far darker than every other stand-in).
    static const std::vector<ColorCue> cues = {
        {"red", "heart", Color::Hex(0xd55e00)},   {"orange", "triangle", Color::Hex(0xe69f00)},
        {"yellow", "star", Color::Hex(0xf0e442)}, {"green", "square", Color::Hex(0x009e73)},
        {"cyan", "drop", Color::Hex(0x56b4e9)},   {"blue", "circle", Color::Hex(0x0072b2)},
        {"purple", "moon", Color::Hex(0x332288)}, {"pink", "cross", Color::Hex(0xcc79a7)},
    };
    return cues;
}

const ColorCue* FindColorCue(std::string_view word) {
    std::string lower(word);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const ColorCue& cue : ColorCues())
        if (cue.word == lower) return &cue;
    return nullptr;
}

std::string CueSymbolSprite(const ColorCue& cue) {
    return "Cue/White " + std::string(cue.symbol);
}

std::string ColorCueWords() {
    std::string out;
    for (const ColorCue& cue : ColorCues()) out += (out.empty() ? "" : ", ") + std::string(cue.word);
    return out;
}

}  // namespace scramble
