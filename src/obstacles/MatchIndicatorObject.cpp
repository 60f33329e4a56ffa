/*
 * Switches a board between countdown text and target image. The floor calls HideMatch at the start
 * of a cycle, UpdateTimer in each frame of the think phase and Show once when that phase ends.
 * HideMatch and Show each turn one of the two on and the other off.
 */
#include "obstacles/MatchIndicatorObject.h"

#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace scramble {

// Halves round away from zero: 14.5 gives "15", 14.4 gives "14", and -0.01 gives "0".
std::string MatchIndicatorObject::FormatTimer(float time) {
    // The last countdown frame lands a hair below zero; a board reads "0" then, not "-0".
    long whole = std::lround(time);
    return std::to_string(whole == 0 ? 0L : whole);
}

void MatchIndicatorObject::UpdateTimer(float time) {
    if (TextLabel* text = timerText.Get()) text->text = FormatTimer(time);
}

void MatchIndicatorObject::HideMatch() {
    if (TextLabel* text = timerText.Get()) {
        text->SetEnabled(true);
        // Cleared so that the previous cycle's last number does not reappear with the label.
        text->text = "";
    }
    if (SpriteRenderer* sprite = spriteRenderer.Get()) {
        sprite->SetEnabled(false);
        sprite->Object().SetActive(false);
    }
}

void MatchIndicatorObject::Show(const SpriteRef& image) {
    if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->Object().SetActive(true);
    if (TextLabel* text = timerText.Get()) text->SetEnabled(false);
    if (SpriteRenderer* sprite = spriteRenderer.Get()) {
        sprite->SetEnabled(true);
        sprite->sprite = image;
    }
}

void MatchIndicatorObject::Register(ComponentRegistry& r) {
    r.Register<MatchIndicatorObject>("MatchIndicatorObject")
        .Field("timerText", &MatchIndicatorObject::timerText)
        .Field("spriteRenderer", &MatchIndicatorObject::spriteRenderer);
}

}  // namespace scramble
