/*
 * Turns label markup into lines of runs in one pass over the text, with one stack for sizes and
 * one for colours. Characters gather in a buffer; a style tag first flushes that buffer into a run
 * carrying the two stack tops, then pushes or pops, so text before a tag keeps the style it was
 * written under. Plain goes through the same parser and joins the runs, so both agree on what
 * counts as a tag.
 */
#include "platform/uidraw/RichText.h"

#include <algorithm>
#include <cstdlib>

namespace scramble {

namespace {
std::optional<Color> ParseColor(std::string_view v) {
    static const std::pair<const char*, uint32_t> names[] = {
        {"red", 0xff4d4d},   {"green", 0x5ee36a}, {"blue", 0x4da3ff},   {"yellow", 0xffd23f},
        {"white", 0xffffff}, {"black", 0x000000}, {"orange", 0xff9f1c}, {"purple", 0xb46bff}};
    if (!v.empty() && v.front() == '"') v.remove_prefix(1);
    if (!v.empty() && v.back() == '"') v.remove_suffix(1);
    if (!v.empty() && v[0] == '#') {
        std::string hex(v.substr(1));
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        char* end = nullptr;
        unsigned long n = std::strtoul(hex.c_str(), &end, 16);
        if (!end || *end) return std::nullopt;
        // Eight digits carry alpha in the last two: #ff4d4d80 splits into 0xff4d4d and 0x80 / 255,
        // about 0.5.
        if (hex.size() == 8) return Color::Hex(uint32_t(n >> 8), float(n & 0xff) / 255.0f);
        return Color::Hex(uint32_t(n));
    }
    for (const auto& [name, hex] : names)
        if (v == name) return Color::Hex(hex);
    return std::nullopt;
}
}  // namespace

std::vector<TextLine> RichText::Parse(std::string_view text, float baseSize) {
    std::vector<TextLine> lines(1);
    std::vector<float> sizes{baseSize};
    // The bottom entry, no colour, lets the drawer use the label's own; pops stop above it, so a
    // stray closing tag changes nothing.
    std::vector<std::optional<Color>> colors{std::nullopt};
    std::string current;
    auto flush = [&] {
        if (!current.empty()) lines.back().runs.push_back({current, sizes.back(), colors.back()});
        current.clear();
    };
    auto closeLine = [&] {
        flush();
        TextLine& line = lines.back();
        line.size = 0;
        for (const auto& r : line.runs) line.size = std::max(line.size, r.size);
        if (line.runs.empty()) line.size = sizes.back();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            closeLine();
            lines.emplace_back();
            continue;
        }
        if (c == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.substr(0, 5) == "size=") {
                    flush();
                    float n = std::strtof(std::string(tag.substr(5)).c_str(), nullptr);
                    // A bad or non-positive number repeats the size in force, so that its closing
                    // tag still has an entry to pop.
                    sizes.push_back(n > 0 ? n : sizes.back());
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag.substr(0, 6) == "color=") {
                    flush();
                    colors.push_back(ParseColor(tag.substr(6)));
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    // The display font is bold already.
                } else {
                    // An unknown tag is dropped if it closes or holds '='; in "a <3 b>" the '<'
                    // falls through and shows as text.
                    known = !tag.empty() && (tag[0] == '/' || tag.find('=') != std::string_view::npos);
                }
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        current += c;
    }
    closeLine();
    return lines;
}

std::string RichText::Plain(std::string_view text) {
    std::string out;
    for (size_t li = 0; const auto& line : Parse(text, 1)) {
        if (li++) out += '\n';
        for (const auto& r : line.runs) out += r.text;
    }
    return out;
}

}  // namespace scramble
