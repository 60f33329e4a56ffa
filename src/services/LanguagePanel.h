#pragma once
#include <string>

#include "shell/BaseStaticPanel.h"

namespace scramble {

/// The regional choice, shown at most until the player's first choice. Each Button whose parent is an
/// object named "Regions" (anywhere in the layout) passes its own object's name as the region ("DE",
/// "US"...), so the choices are authored on the template alone.
class LanguagePanel : public BaseStaticPanel<LanguagePanel> {
public:
    /// Hides the panel and binds the region buttons.
    void Awake() override;
    /// Shows the panel while no region is saved; otherwise stays closed and requests the review.
    void Open() override;
    /// A region button: saves the region, requests the review, closes the panel.
    void OnClickLanguage(const std::string& country);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
