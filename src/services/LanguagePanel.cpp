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
    Transform* regions = GetTransform().Find("Regions");
    if (!regions) return;
    for (Button* button : regions->Object().GetComponentsInChildren<Button>(true)) {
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
