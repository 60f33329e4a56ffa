#include "services/LanguagePanel.h"

#include "platform/ui/Button.h"
#include "services/RateManager.h"
#include "shell/PlayerPrefs.h"

namespace scramble {

namespace {
constexpr std::string_view kCountryKey = "country";

void StartReview() {
    if (RateManager* rate = RateManager::Instance()) rate->ShowRate();
}
}  // namespace

void LanguagePanel::Awake() {
    BaseStaticPanel::Awake();
    // The layout is free to nest the "Regions" group inside cards and frames: every button whose
    // parent is called "Regions" is a choice, wherever that group sits.
    for (Button* button : Object().GetComponentsInChildren<Button>(true)) {
        Transform* parent = button->GetTransform().Parent();
        if (!parent || parent->Object().name != "Regions") continue;
        std::string region = button->Object().name;
        button->onClick = [this, region] { OnClickLanguage(region); };
    }
}

void LanguagePanel::Open() {
    if (PlayerPrefs::GetString(kCountryKey, "").empty()) {
        BaseStaticPanel::Open();
        return;
    }
    StartReview();
}

void LanguagePanel::OnClickLanguage(const std::string& country) {
    PlayerPrefs::SetString(kCountryKey, country);
    StartReview();
    Close();
}

void LanguagePanel::Register(ComponentRegistry& registry) {
    registry.Register<LanguagePanel>("LanguagePanel");
}

}  // namespace scramble
