#pragma once
// One board around the match-image floor: counts the think phase down, then shows the target image.
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

class SpriteRenderer;
class TextLabel;

class MatchIndicatorObject : public Component {
public:
    // Authored.
    /// The countdown text.
    Ref<TextLabel> timerText;
    /// Shows the target image; its object is switched on and off as a whole.
    Ref<SpriteRenderer> spriteRenderer;

    /// Shows `time` seconds rounded to a whole number ("0" format: half away from zero, never "-0").
    void UpdateTimer(float time);
    /// Back to an empty countdown text with the image hidden.
    void HideMatch();
    /// Shows the target image in place of the text.
    void Show(const SpriteRef& image);

    /// `time` as the boards write it.
    static std::string FormatTimer(float time);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
