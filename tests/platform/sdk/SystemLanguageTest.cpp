/*
 * Checks how the system language name is found: from a locale string, from the locale environment
 * variables in order of precedence, or from an override that beats them. It also checks the names
 * themselves, both that locales yield known ones and that loosely written ones are matched.
 * Environment and override are process-wide, so the fixture that changes them also puts them back.
 */
#include "platform/sdk/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/CaseName.h"

namespace scramble {
namespace {

struct LocaleCase {
    const char* locale;
    const char* language;
};

// GoogleTest finds this overload through the argument's namespace and prints the locale in place
// of the struct's bytes.
void PrintTo(const LocaleCase& row, std::ostream* out) {
    *out << row.locale;
}

class SystemLanguageLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLanguageLocaleTest, ALocaleNameGivesItsLanguage) {
    EXPECT_EQ(SystemLanguage::FromLocale(GetParam().locale), GetParam().language) << GetParam().locale;
}

// Encoding and modifier do not disturb the result in these rows, nor does case: de_DE.UTF-8 and
// de_AT@euro give German, EN_gb gives English. For Chinese the region decides the script, so zh_SG
// is simplified and zh_HK traditional, while a bare zh stays Chinese. Test names are built from
// the locale and must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Locales, SystemLanguageLocaleTest,
    ::testing::Values(
        LocaleCase{"de_DE.UTF-8", "German"}, LocaleCase{"de_AT@euro", "German"},
        LocaleCase{"en_US.UTF-8", "English"}, LocaleCase{"EN_gb", "English"},
        LocaleCase{"pt_BR", "Portuguese"}, LocaleCase{"eu_ES.UTF-8", "Basque"},
        LocaleCase{"nb_NO.UTF-8", "Norwegian"}, LocaleCase{"sr_RS@latin", "SerboCroatian"},
        LocaleCase{"hr_HR", "SerboCroatian"}, LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"},
        LocaleCase{"zh_SG", "ChineseSimplified"}, LocaleCase{"zh_TW.UTF-8", "ChineseTraditional"},
        LocaleCase{"zh_HK", "ChineseTraditional"}, LocaleCase{"zh", "Chinese"}, LocaleCase{"hi_IN", "Hindi"},
        // None recognised: no usable language at all.
        LocaleCase{"C", "Unknown"}, LocaleCase{"C.UTF-8", "Unknown"}, LocaleCase{"POSIX", "Unknown"},
        LocaleCase{"", "Unknown"}, LocaleCase{"tlh_XX", "Unknown"}, LocaleCase{"d", "Unknown"}),
    [](const auto& info) { return "Locale" + testing::CaseName(info.param.locale); });

// Sets the locale variables for one test and puts the old values back afterwards.
class SystemLanguageEnvironmentTest : public ::testing::Test {
protected:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (const char* v : kVariables) {
            const char* value = std::getenv(v);
            // An unset variable is stored as nullopt, distinct from one set to empty text, so that
            // TearDown can unset it again.
            saved[v] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (const auto& [v, value] : saved)
            value ? setenv(v.c_str(), value->c_str(), 1) : unsetenv(v.c_str());
        // Without this an override would carry over into later tests of the same process.
        SystemLanguage::SetOverride(std::nullopt);
    }

    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(SystemLanguageEnvironmentTest, TheFirstSetAndNonEmptyOfLcAllLcMessagesAndLangDecides) {
    EXPECT_EQ(SystemLanguage::FromEnvironment(), "Unknown");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(SystemLanguage::FromEnvironment(), "German");
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(SystemLanguage::FromEnvironment(), "French");
    // LC_ALL is now set but empty, so it is passed over and LC_MESSAGES still decides.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(SystemLanguage::FromEnvironment(), "French");
    setenv("LC_ALL", "it_IT.UTF-8", 1);
    EXPECT_EQ(SystemLanguage::FromEnvironment(), "Italian");
    // C is a non-empty value, so it decides and gives Unknown; the French and German values still
    // set in the other two are not tried.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(SystemLanguage::FromEnvironment(), "Unknown");
}

TEST_F(SystemLanguageEnvironmentTest, AnOverrideWinsUntilItIsCleared) {
    setenv("LANG", "ja_JP.UTF-8", 1);
    SystemLanguage::SetOverride("Basque");
    EXPECT_EQ(SystemLanguage::Current(), "Basque");
    SystemLanguage::SetOverride(std::nullopt);
    EXPECT_EQ(SystemLanguage::Current(), "Japanese");
}

TEST(SystemLanguageNames, EveryLanguageALocaleCanGiveIsAKnownName) {
    for (const char* locale : {"af", "ar", "be", "bg", "ca", "cs", "da", "nl", "et",    "fo",    "fi", "el",
                               "he", "iw", "hu", "is", "id", "in", "ko", "lv", "lt",    "pl",    "ro", "ru",
                               "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh_TW", "zh_CN", "ms", "C"})
        EXPECT_TRUE(SystemLanguage::IsKnown(SystemLanguage::FromLocale(locale))) << locale;
    EXPECT_FALSE(SystemLanguage::IsKnown("Klingon"));
    // IsKnown wants the exact case, unlike Find, which accepts "chinesetraditional".
    EXPECT_FALSE(SystemLanguage::IsKnown("german"));
}

// Find returns the platform's spelling, so "Chinese, simplified" gives ChineseSimplified. Text
// that matches nothing, empty text included, gives nullopt and not Unknown.
TEST(SystemLanguageNames, ANameIsFoundAsPeopleWriteItOrAsThePlatformDoes) {
    EXPECT_EQ(SystemLanguage::Find("English"), "English");
    EXPECT_EQ(SystemLanguage::Find("Serbo-Croatian"), "SerboCroatian");
    EXPECT_EQ(SystemLanguage::Find("Chinese, simplified"), "ChineseSimplified");
    EXPECT_EQ(SystemLanguage::Find("chinesetraditional"), "ChineseTraditional");
    EXPECT_EQ(SystemLanguage::Find("Klingon"), std::nullopt);
    EXPECT_EQ(SystemLanguage::Find(""), std::nullopt);
}

}  // namespace
}  // namespace scramble
