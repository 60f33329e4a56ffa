/*
 * Small stateless helpers for percentages and for text.
 */
#include "shell/Technical.h"

namespace scramble {

int Technical::RandomPercentage(int count) {
    if (count < 1) return 0;
    Random& rng = Engine::Current().GetRandom();
    int64_t sum = 0;
    // Averages the draws with the fraction dropped: 10, 50 and 91 sum to 151 and give 50. The
    // 64-bit sum leaves room for large counts.
    for (int i = 0; i < count; ++i) sum += rng.Range(0, 101);
    return int(sum / count);
}

int Technical::Percent(int number, int percent) {
    float v = (float(percent) / 100.0f) * float(number);
    // The cast cuts towards zero: 50 percent of 7 is 3.5 and gives 3.
    return int(v);
}

std::string_view Technical::Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // A view into the caller's text, not a copy, so that text must outlive it.
    return s;
}

bool Technical::EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace scramble
