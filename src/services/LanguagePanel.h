#pragma once
#include <string>

#include "shell/BaseStaticPanel.h"

namespace scramble {

/// The regional choice, shown at most until the player's first choice.
class LanguagePanel : public BaseStaticPanel<LanguagePanel> {
public:
    void Open() override;
    /// A region button: saves the region, requests the review, closes the panel.
    void OnClickLanguage(const std::string& country);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
