/*
 * Announces the next stage and starts it when the announcement closes. Both entry points show the
 * panel, let the stage manager choose the stage, and then share Announce, which fills in the name
 * and picture and sets the closing timer.
 */
#include "flow/panels/LevelSelectPanel.h"

#include "platform/scene/FieldRules.h"

#include "flow/StageManager.h"
#include "platform/tween/Tweens.h"
#include "services/AudioManager.h"

namespace scramble {

void LevelSelectPanel::StartLevel() {
    BaseStaticPanel<LevelSelectPanel>::Open();
    AudioManager::Instance()->PlayPlayClip();
    // The stage has to be chosen before Announce, which reads the manager's current stage.
    StageManager::Instance()->ResetStage();
    Announce();
}

void LevelSelectPanel::NextLevel() {
    BaseStaticPanel<LevelSelectPanel>::Open();
    AudioManager::Instance()->PlayPlayClip();
    StageManager::Instance()->NextStage();
    Announce();
}

// Without a current stage the label and picture keep their old content, but the timer still runs
// and closes the panel.
void LevelSelectPanel::Announce() {
    if (StageObject* stage = StageManager::Instance()->currentStageObject.Get()) {
        if (stageNameText) stageNameText->text = stage->stageName;
        if (stageImage) stageImage->sprite = stage->stageSprite;
    }
    GetEngine().GetTweens().DelayedCall(
        timerClose, [this] { Close(); }, &Object());
}

// Closing also starts the stage, so this must not be called merely to hide the panel.
void LevelSelectPanel::Close() {
    BaseStaticPanel<LevelSelectPanel>::Close();
    // Closing the announcement is the one way into a stage.
    StageManager::Instance()->StartStage();
}

void LevelSelectPanel::Register(ComponentRegistry& registry) {
    registry.Register<LevelSelectPanel>("LevelSelectPanel")
        .Field("stageNameText", &LevelSelectPanel::stageNameText)
        .Field("stageImage", &LevelSelectPanel::stageImage)
        .Field("timerClose", &LevelSelectPanel::timerClose, Rules::Positive());
}

}  // namespace scramble
