/*
 * Works out the language name from a process-wide override or, failing that, from the locale
 * variables. FromEnvironment picks one variable, FromLocale cuts out its language code and looks
 * it up in kCodes, and Chinese gets a further look at the rest of the locale. Names is built from
 * the same table, and IsKnown and Find search it, so a new table row reaches them all.
 */
#include "platform/sdk/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace scramble {
namespace {

// Codes must be lower case, because FromLocale lowers its input before comparing. Several codes
// may share one name, as "he" and "iw" do.
struct LanguageCode {
    std::string_view code;
    std::string_view name;
};

// ISO 639 codes to names. Besides the languages the game has a country for, a few widely used ones are
// listed so that a device in such a language is recognised as being in a language the game has no
// country for, which is not the same as a device with no usable language.
constexpr LanguageCode kCodes[] = {
    {"af", "Afrikaans"},
    {"ar", "Arabic"},
    {"eu", "Basque"},
    {"be", "Belarusian"},
    {"bg", "Bulgarian"},
    {"ca", "Catalan"},
    {"zh", "Chinese"},
    {"cs", "Czech"},
    {"da", "Danish"},
    {"nl", "Dutch"},
    {"en", "English"},
    {"et", "Estonian"},
    {"fo", "Faroese"},
    {"fi", "Finnish"},
    {"fr", "French"},
    {"de", "German"},
    {"el", "Greek"},
    {"he", "Hebrew"},
    {"iw", "Hebrew"},
    {"hu", "Hungarian"},
    {"is", "Icelandic"},
    {"id", "Indonesian"},
    {"in", "Indonesian"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"lv", "Latvian"},
    {"lt", "Lithuanian"},
    {"no", "Norwegian"},
    {"nb", "Norwegian"},
    {"nn", "Norwegian"},
    {"pl", "Polish"},
    {"pt", "Portuguese"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"},
    {"sk", "Slovak"},
    {"sl", "Slovenian"},
    {"es", "Spanish"},
    {"sv", "Swedish"},
    {"th", "Thai"},
    {"tr", "Turkish"},
    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
    // Recognised, without a country of their own in the game.
    {"hi", "Hindi"},
    {"bn", "Bengali"},
    {"fa", "Persian"},
    {"ms", "Malay"},
    {"sw", "Swahili"},
    {"ta", "Tamil"},
    {"ur", "Urdu"},
    {"ga", "Irish"},
    {"cy", "Welsh"},
    {"ka", "Georgian"},
    {"hy", "Armenian"},
    {"kk", "Kazakh"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Searches for markers anywhere in the lowered text, so an encoding suffix does no harm:
// "_CN.UTF-8" contains "_cn" and gives ChineseSimplified. Without a marker the result is plain
// Chinese.
std::string_view ChineseVariant(std::string_view rest) {
    // `rest` is what follows the language: "_CN.UTF-8", "_Hant_TW", "@Hans"...
    std::string lower = Lower(rest);
    auto has = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
    if (has("hant") || has("_tw") || has("_hk") || has("_mo")) return "ChineseTraditional";
    if (has("hans") || has("_cn") || has("_sg")) return "ChineseSimplified";
    return "Chinese";
}

// Guards gOverride; hold it for every read or write of the override.
std::mutex gMutex;
std::optional<std::string> gOverride;

}  // namespace

std::string SystemLanguage::Current() {
    {
        std::lock_guard lock(gMutex);
        // Returns a copy made under the lock, so a later SetOverride cannot change the caller's
        // string.
        if (gOverride) return *gOverride;
    }
    return FromEnvironment();
}

void SystemLanguage::SetOverride(std::optional<std::string> name) {
    std::lock_guard lock(gMutex);
    gOverride = std::move(name);
}

std::string SystemLanguage::FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even if it names no language: LC_ALL=C with
        // LANG=de_DE gives Unknown, not German.
        if (value && *value) return FromLocale(value);
    }
    return std::string(Unknown);
}

std::string SystemLanguage::FromLocale(std::string_view locale) {
    // For "pt_BR.UTF-8" end is 2 and the language "pt"; without a separator end is npos and substr
    // takes the whole string.
    size_t end = locale.find_first_of("_-.@");
    std::string language = Lower(locale.substr(0, end));
    // "C", "POSIX" and their "C.UTF-8" forms name no language.
    if (language == "c" || language == "posix") return std::string(Unknown);
    for (const auto& entry : kCodes) {
        if (entry.code != language) continue;
        if (entry.name == "Chinese")
            return std::string(ChineseVariant(end == std::string_view::npos ? "" : locale.substr(end)));
        return std::string(entry.name);
    }
    return std::string(Unknown);
}

const std::vector<std::string_view>& SystemLanguage::Names() {
    // Built once, on the first call; the views stay valid because they refer to string literals
    // and a static constant.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const auto& entry : kCodes)
            if (std::find(all.begin(), all.end(), entry.name) == all.end()) all.push_back(entry.name);
        // These two come from ChineseVariant and have no table row, so they are added by hand.
        all.push_back("ChineseSimplified");
        all.push_back("ChineseTraditional");
        all.push_back(Unknown);
        return all;
    }();
    return names;
}

bool SystemLanguage::IsKnown(std::string_view name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Reduces both sides to the same key, so "Chinese, simplified" and "ChineseSimplified" both become
// "chinesesimplified". The result is the spelling from Names, not the caller's.
std::optional<std::string> SystemLanguage::Find(std::string_view name) {
    auto key = [](std::string_view text) {
        std::string out;
        for (char c : text)
            if (c != ' ' && c != '-' && c != ',') out += char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::string wanted = key(name);
    for (std::string_view known : Names())
        if (key(known) == wanted) return std::string(known);
    return std::nullopt;
}

}  // namespace scramble
