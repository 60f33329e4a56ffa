/*
 * Gathers the contestants for a new game as a timed sequence. Opening the panel starts it: the old
 * bots are removed, the avatar is shown for a few seconds, and then bots are created in random
 * batches while the label counts up. When the field is full the panel closes and the stage
 * announcement takes over.
 */
#include "flow/panels/JoiningPanel.h"

#include <fmt/format.h>

#include "bots/EnemyManager.h"
#include "flow/panels/LevelSelectPanel.h"
#include "player/PlayerManager.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "shell/Constants.h"
#include "shell/GameManager.h"

namespace scramble {

namespace {
constexpr int kFullField = Constants::FieldSize;
}  // namespace

void JoiningPanel::Open() {
    BaseStaticPanel<JoiningPanel>::Open();
    StartSequence(Joining());
}

// Runs as a coroutine: each co_await hands control back to the engine, so the game keeps running
// between batches.
Sequence JoiningPanel::Joining() {
    AdManager* ads = AdManager::Instance();
    ads->OnBannerClose();
    ads->OnInterstitialShow();
    // This is also where the bot roster comes into being, on the first game.
    EnemyManager::Instance()->DestroyEnemies();
    AudioManager::Instance()->PlayJoinClip();
    PlayerManager::Instance()->ActiveAtJoining();
    if (joinText) joinText->text = "";
    if (lookPlayerObject) lookPlayerObject->SetActive(true);

    Random& random = GetEngine().GetRandom();
    co_await Seconds(random.Range(2.0f, 5.0f));

    if (lookPlayerObject) lookPlayerObject->SetActive(false);
    // The player is one of the first batch.
    int joined = random.Range(1, 18);
    // The count includes the player, who needs no bot: a first count of 12 creates 11 bots, and a
    // count of 1 creates none.
    EnemyManager::Instance()->CreateEnemies(joined - 1);

    while (true) {
        std::string count = fmt::format("<size=60>{0} / {1}</size>", joined, kFullField);
        // Tested before the next batch is drawn, so the full count stays on screen for a moment
        // before the panel closes.
        if (joined == kFullField) {
            if (joinText) joinText->text = count;
            co_await Seconds(random.Range(2.0f, 4.0f));
            // Closing stops this sequence at its next wait; there is none after this.
            Close();
            LevelSelectPanel::Instance()->StartLevel();
            co_return;
        }
        if (joinText) joinText->text = count + "\nJoining";
        GameManager* gm = GameManager::Existing();
        co_await Seconds(gm && gm->isTesting ? 0.05f : random.Range(1.0f, 2.5f));

        int batch = random.Range(1, 6);
        if (joined + batch < kFullField) {
            EnemyManager::Instance()->CreateEnemies(batch);
            joined += batch;
        } else {
            // The last batch is cut to the places left. With 27 of 30 joined and a batch of 5,
            // only 3 bots are created, so the count lands exactly on the full field and the test
            // above ends the loop.
            EnemyManager::Instance()->CreateEnemies(kFullField - joined);
            joined = kFullField;
        }
    }
}

void JoiningPanel::Register(ComponentRegistry& registry) {
    registry.Register<JoiningPanel>("JoiningPanel")
        .Field("lookPlayerObject", &JoiningPanel::lookPlayerObject)
        .Field("joinText", &JoiningPanel::joinText);
}

}  // namespace scramble
