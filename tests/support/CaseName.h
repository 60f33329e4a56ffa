#pragma once
// Case names for parameterised tests, and how a named row prints. GoogleTest takes only letters, digits and
// underscores in a case name and refuses the whole program at start-up otherwise, so a row's label (a stage
// name with spaces, a locale, a signed decimal) goes through one of these first.
#include <cctype>
#include <concepts>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace scramble::testing {

/// The words of `text` run together, each capitalised: "Collect Coin" gives "CollectCoin",
/// "Fall-In-Hex" gives "FallInHex", "de_DE.UTF-8" gives "DeDEUTF8". Anything but a letter or a digit
/// separates words. A text without a letter or a digit gives "Empty", since no name may be blank.
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return name.empty() ? "Empty" : name;
}

/// A number as a name part: 30 gives "30", -29.5 gives "Minus29_5", 0.85 gives "0_85" (six significant
/// digits, so a float row reads as it was written).
inline std::string NumberName(double value) {
    std::ostringstream out;
    out << (value < 0 ? -value : value);
    std::string digits = out.str();
    for (char& c : digits)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';  // the point, or an exponent's sign
    return (value < 0 ? "Minus" : "") + digits;
}

/// A row of a parameterised table that carries its own name.
template <typename Row>
concept NamedRow = requires(const Row& row) {
    { row.name } -> std::convertible_to<std::string_view>;
};

/// Prints a named row as its name, so that a failing case reads "where GetParam() = LevelIntoAFace"
/// rather than the row's raw bytes. GoogleTest looks for PrintTo only in the row's own namespace, so a
/// test file opts in with `using testing::PrintTo;` in the namespace of its rows. A row without a name,
/// or one that should print more, declares a PrintTo of its own beside it; a plain function wins.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* out) {
    *out << std::string_view(row.name);
}

}  // namespace scramble::testing
