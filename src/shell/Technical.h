#pragma once
// Small stateless utilities: random picks and shuffles, percentages, the enumeration helpers over the
// game's own enumerations (those with an EnumNames table) and scroll views.
#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Expected.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/ScrollView.h"

namespace scramble {

class Technical {
public:
    /// A uniform pick with the engine's integer draw (bounds 0 and the count). [Limit: not empty]
    template <class T>
    static T& RandomIndex(std::vector<T>& list) {
        assert(!list.empty() && "RandomIndex: the list must not be empty");
        return list[size_t(Engine::Current().GetRandom().Range(0, int(list.size())))];
    }
    template <class T>
    static const T& RandomIndex(const std::vector<T>& list) {
        assert(!list.empty() && "RandomIndex: the list must not be empty");
        return list[size_t(Engine::Current().GetRandom().Range(0, int(list.size())))];
    }
    template <class T, size_t N>
    static const T& RandomIndex(const std::array<T, N>& array) {
        static_assert(N > 0, "RandomIndex: the array must not be empty");
        return array[size_t(Engine::Current().GetRandom().Range(0, int(N)))];
    }

    /// Fisher-Yates with a generator made for the call.
    template <class T>
    static void RNGShuffle(std::vector<T>& list) {
        uint64_t seed;
        CryptoRandom::Fill(&seed, sizeof seed);
        Random rng(seed);
        size_t n = list.size();
        while (n > 1) {
            size_t k = size_t(rng.Range(0, int(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }

    /// Fisher-Yates driven by the cryptographic source, one byte per draw, rejecting the uneven tail.
    /// [Limit: at most 255 elements]
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, [] { return CryptoRandom::Byte(); });
    }
    /// The same walk over any source of bytes (tests script the bytes).
    template <class T, class ByteSource>
    static void Shuffle(std::vector<T>& list, ByteSource&& nextByte) {
        assert(list.size() <= 255 && "Shuffle: at most 255 elements; no byte could be accepted for more");
        size_t n = list.size();
        while (n > 1) {
            uint8_t b;
            do b = nextByte();
            while (!(b < n * (255 / n)));
            size_t k = b % n;
            --n;
            std::swap(list[k], list[n]);
        }
    }

    /// The mean of `count` draws from 0 to 100, truncated; 0 for a count below 1.
    static int RandomPercentage(int count);
    /// (percent / 100) x number in single precision, truncated.
    static int Percent(int number, int percent);

    template <class E>
    static int EnumCount() {
        return int(std::size(EnumNames<E>::values));
    }
    /// Every member, ascending by value read as unsigned.
    template <class E>
    static std::vector<E> GetValues() {
        std::vector<E> v;
        for (const auto& [value, name] : EnumNames<E>::values) v.push_back(value);
        std::sort(v.begin(), v.end(), [](E a, E b) {
            return static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(a) <
                   static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(b);
        });
        return v;
    }
    /// True exactly when `value` names a member, with letter case.
    template <class E>
    static bool TryParse(std::string_view value) {
        for (const auto& [v, name] : EnumNames<E>::values)
            if (value == name) return true;
        return false;
    }
    /// The member named by `value` ignoring letter case; also a decimal number, or several names
    /// separated by commas (their values or-ed together).
    template <class E>
    static Expected<E> Parse(std::string_view value) {
        using U = std::underlying_type_t<E>;
        U result = 0;
        size_t start = 0;
        bool any = false;
        while (start <= value.size()) {
            size_t comma = value.find(',', start);
            std::string_view part =
                value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            part = Trim(part);
            bool found = false;
            if (!part.empty() && (std::isdigit(static_cast<unsigned char>(part[0])) || part[0] == '-')) {
                try {
                    result = U(result | U(std::stoll(std::string(part))));
                    found = true;
                } catch (...) {
                }
            }
            for (const auto& [v, name] : EnumNames<E>::values)
                if (!found && EqualNoCase(part, name)) {
                    result = U(result | U(v));
                    found = true;
                }
            if (!found) return Error{"'" + std::string(value) + "' names no member"};
            any = true;
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (!any) return Error{"an empty value names no member"};
        return E(result);
    }

    static void ScrollToTop(ScrollView& view) { view.verticalValue = 1; }
    static void ScrollToBottom(ScrollView& view) { view.verticalValue = 0; }

private:
    static std::string_view Trim(std::string_view s);
    static bool EqualNoCase(std::string_view a, std::string_view b);
};

}  // namespace scramble
