#pragma once
// The device's system language, as a language name ("German", "ChineseSimplified", "Unknown").
//
// A desktop has no single system language setting; the POSIX locale stands in for it. The first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, as it does for the messages of any
// program. Its language part (ISO 639, "de" of "de_AT.UTF-8@euro") names the language; Chinese is told
// apart by territory or script (zh_CN, zh_SG, zh_Hans: simplified; zh_TW, zh_HK, zh_MO, zh_Hant:
// traditional; plain zh: Chinese). The "C" and "POSIX" locales, an empty environment and a language
// this table does not know all read as "Unknown": the device gives no language anyone could use.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scramble {

class SystemLanguage {
public:
    /// The name read when no language is recognised.
    static constexpr std::string_view Unknown = "Unknown";

    /// The language of this run: the override if one is set, otherwise the environment's.
    static std::string Current();
    /// Replaces the environment's language for this process (the --lang flag; tests). nullopt goes
    /// back to the environment. [Limit: IsKnown(name)]
    static void SetOverride(std::optional<std::string> name);

    /// The language of the locale variables of this process.
    static std::string FromEnvironment();
    /// The language of one POSIX locale name ("pt_BR.UTF-8"); Unknown when it names none.
    static std::string FromLocale(std::string_view locale);

    /// Every language name this platform can report, Unknown included.
    static const std::vector<std::string_view>& Names();
    static bool IsKnown(std::string_view name);
    /// The platform's name for a language written either way, as the platform does
    /// ("SerboCroatian", "ChineseSimplified") or as people do ("Serbo-Croatian", "Chinese,
    /// simplified"): case, spaces, hyphens and commas are ignored. nullopt when nothing matches.
    static std::optional<std::string> Find(std::string_view name);
};

}  // namespace scramble
