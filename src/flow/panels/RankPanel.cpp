/*
 * Writes the round's counts and the stage time into three text labels and shows or hides them. The
 * update methods copy the managers' values at the moment they are called, so a label keeps its old
 * text until its next update. Opening or closing changes visibility alone, not the text. A label
 * may be unset; its methods then change nothing on the screen.
 */
#include "flow/panels/RankPanel.h"

#include <fmt/format.h>

#include "flow/RankManager.h"
#include "flow/StageManager.h"

namespace scramble {

namespace {
void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
// The frame is the label's parent, so switching it takes the label along. An unset label or one
// without a parent gives nullptr, which SetActive skips.
SceneObject* Frame(const Ref<TextLabel>& label) {
    Transform* parent = label ? label->GetTransform().Parent() : nullptr;
    return parent ? &parent->Object() : nullptr;
}
SceneObject* ObjectOf(const Ref<TextLabel>& label) {
    return label ? &label->Object() : nullptr;
}
}  // namespace

void RankPanel::RankUpdate() {
    RankManager* rank = RankManager::Instance();
    if (qualifiedText)
        qualifiedText->text = fmt::format("{0} / {1}", rank->qualifiedPlayers, rank->maxQualifiedPlayers);
}

void RankPanel::EliminateUpdate() {
    RankManager* rank = RankManager::Instance();
    if (eliminateText)
        eliminateText->text = fmt::format("{0} / {1}", rank->eliminatedPlayers, rank->maxEliminatedPlayers);
}

void RankPanel::TimeUpdate() {
    // The timer is not clamped; below zero both parts truncate toward zero, so -1.5 reads "0:-01".
    float t = StageManager::Instance()->timer;
    int minutes = int(t / 60.0f);
    // Takes the whole minutes off first: a timer of 75.8 leaves 15.8, truncated to 15, and reads
    // "1:15".
    int seconds = int(t - 60.0f * float(minutes));
    std::string secondsText = seconds < 0 ? fmt::format("-{:02}", -seconds) : fmt::format("{:02}", seconds);
    if (timerText) timerText->text = fmt::format("{0}:{1}", minutes, secondsText);
}

void RankPanel::OpenTime() {
    SetActive(ObjectOf(timerText), true);
}
void RankPanel::CloseTime() {
    SetActive(ObjectOf(timerText), false);
}
void RankPanel::OpenQualified() {
    SetActive(Frame(qualifiedText), true);
}
void RankPanel::CloseQualified() {
    SetActive(Frame(qualifiedText), false);
}
void RankPanel::OpenEliminate() {
    SetActive(Frame(eliminateText), true);
}
void RankPanel::CloseEliminate() {
    SetActive(Frame(eliminateText), false);
}

void RankPanel::Register(ComponentRegistry& registry) {
    registry.Register<RankPanel>("RankPanel")
        .Field("eliminateText", &RankPanel::eliminateText)
        .Field("qualifiedText", &RankPanel::qualifiedText)
        .Field("timerText", &RankPanel::timerText);
}

}  // namespace scramble
