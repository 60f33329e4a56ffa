/*
 * Plays games without a window, from a seed with simulated presses, as a trial of one stage, or
 * from a recording. Begin checks the options, starts the game and creates the watcher; Advance
 * runs one frame and returns false when the run is over; End prints the summary and gives the exit
 * status. The GameWatcher links the steps: each frame is observed after it has run, and the next
 * Advance decides from the screen it reports whether to press, stop or declare a stall. Run does
 * all three in order.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Autopilot.h"
#include "app/ReplayPlayer.h"
#include "app/StateHash.h"
#include "bots/EnemyManager.h"
#include "costumes/CostumePanel.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "shell/Constants.h"

namespace scramble {

namespace {
// A player looks at a screen this long before pressing on it.
constexpr double kLookSeconds = 0.5;
// ... and at the last statistics screen before putting the game away.
constexpr double kLastLookSeconds = 1.0;

// Contestants at the start of rounds 1 to 3, the player included, indexed by round - 1. A trial of
// round 2 therefore has a field of 20 and creates 19 bots.
constexpr int kFieldOfRound[] = {Constants::FieldSize, 20, 10};

// Presses the button named `name` in `panel`'s layout, as a tap would; false when the layout has
// none that can be pressed.
bool Press(SceneObject& panel, std::string_view name) {
    // Buttons of the right name that cannot be pressed now are passed over, so a later one of the
    // same name can still answer.
    for (Button* button : panel.GetComponentsInChildren<Button>())
        if (button->Object().name == name && button->interactable) {
            button->Click();
            return true;
        }
    return false;
}
}  // namespace

HeadlessRunner::HeadlessRunner(GameApp& app, std::ostream& out) : app(app), out(out) {}

HeadlessRunner::~HeadlessRunner() = default;

// Takes the place of the menu and joining screens: fills the field with bots and makes the trial
// stage the only candidate of its round. Advance calls it once, when the main menu first shows.
void HeadlessRunner::SetUpTrial(const StageEntry& entry, const StageCatalogue& catalogue) {
    int round = entry.round;
    StageManager* stages = StageManager::Instance();
    MainMenuPanel::Instance()->Close();
    EnemyManager* enemies = EnemyManager::Instance();
    enemies->DestroyEnemies();
    enemies->CreateEnemies(kFieldOfRound[round - 1] - 1);
    if (round == 1) {
        stages->stageDict[1] = {TemplateRef{entry.path}};
        LevelSelectPanel::Instance()->StartLevel();
        return;
    }
    // A later round follows a game reset and a round 1 that is skipped: the stage manager is left as
    // a finished line-up leaves it, so that the announcement draws the trial stage as the next round.
    // Round 1's draw must not share the trial stage's name, or the next draw could not take it.
    const StageEntry* before = catalogue.RoundOneStageOtherThan(entry.name);
    stages->stageDict[1] = {TemplateRef{before ? before->path : entry.path}};
    stages->stageDict[round] = {TemplateRef{entry.path}};
    stages->ResetStage();
    stages->DestroyStage();
    // NextLevel goes on from the round before, so a trial of round 3 is left standing at round 2,
    // with the 10 contestants that round 3 begins with.
    stages->currentStage = round - 1;
    RankManager::Instance()->totalPlayers = kFieldOfRound[round - 1];
    LevelSelectPanel::Instance()->NextLevel();
}

// Presses what a player would to get from screen to screen; returns false when the run has played
// all it was asked to.
bool HeadlessRunner::PlayScreens(double now) {
    const AppOptions& options = app.Options();
    using Screen = GameWatcher::Screen;
    Screen screen = watcher->CurrentScreen();
    double since = watcher->ScreenSince();
    // The time a screen began identifies that showing of it, so each is pressed at most once: a
    // menu entered at 12.0 s is pressed from 12.5 s on, and the stored 12.0 then blocks further
    // presses. The exact comparison works because the value is copied, not computed.
    bool hasLooked = now - since >= kLookSeconds && pressedOnScreenSince != since;

    // A trial needs no presses and ends as soon as its round has been recorded, awards included.
    if (isTrial) return watcher->Rounds().empty();

    switch (screen) {
        case Screen::Menu:
            if (hasLooked && watcher->GamesStarted() < options.games)
                if (MainMenuPanel* menu = MainMenuPanel::Existing(); menu && menu->IsActive()) {
                    Press(menu->Object(), "PlayButton");
                    pressedOnScreenSince = since;
                }
            break;
        case Screen::Store:
            if (hasLooked)
                if (CostumePanel* store = CostumePanel::Existing(); store && store->IsActive()) {
                    Press(store->Object(), "PlayButton");
                    pressedOnScreenSince = since;
                }
            break;
        case Screen::Statistics:
            // With two games asked for, the first statistics screen is continued from, while the
            // second is left up for the last look and then ends the run.
            if (watcher->GamesFinished() >= options.games) return now - since < kLastLookSeconds;
            if (hasLooked)
                if (GameStatsPanel* stats = GameStatsPanel::Existing(); stats && stats->IsActive()) {
                    Press(stats->Object(), "ContinueButton");
                    pressedOnScreenSince = since;
                }
            break;
        default:
            break;
    }
    return true;
}

// Only a complete playback can be judged. One stopped early, or a recording without its end, has
// no final hash to compare with, so both are reported and return 0.
int HeadlessRunner::CompareWithRecording() {
    const Replay& recorded = replay->GetReplay();
    if (!replay->AtEnd()) {
        out << "replay: stopped at frame " << replay->NextFrame() << " of " << replay->FrameCount() << '\n';
        return 0;
    }
    if (!recorded.end) {
        out << "replay: the recording stops after frame " << replay->FrameCount()
            << " without its end (the game was cut off); played up to there\n";
        return 0;
    }
    uint64_t now = StateHash(app.GetEngine());
    char line[160];
    if (now == recorded.end->stateHash) {
        std::snprintf(line, sizeof line, "replay: the state hash matches the recorded game's (%016llx)\n",
                      static_cast<unsigned long long>(now));
        out << line;
        return 0;
    }
    std::snprintf(line, sizeof line,
                  "replay: the recorded game ended in state hash %016llx, this playback in %016llx\n",
                  static_cast<unsigned long long>(recorded.end->stateHash),
                  static_cast<unsigned long long>(now));
    out << line;
    // A mismatch also goes to the error stream, so it is seen when the account is written
    // elsewhere.
    std::fprintf(stderr, "scramble: %s", line);
    return kReplayDiffers;
}

int HeadlessRunner::Run() {
    // End must not follow a failed Begin, since the watcher it uses is created in Begin's last
    // steps.
    if (int started = Begin(); started != 0) return started;
    while (Advance()) {
    }
    return End();
}

// Returns 0 when the game is running, 2 for an option that cannot be met and 3 for content that
// cannot be loaded. The stage and the report file are checked before the game starts, so a mistake
// in them shows at once.
int HeadlessRunner::Begin() {
    const AppOptions& options = app.Options();
    if (!options.stage.empty()) {
        auto loaded = app.LoadCatalogue();
        if (!loaded) {
            std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", loaded.Message().c_str());
            return 3;
        }
        catalogue = std::move(loaded.Value());
        // Without a round given, the stage is tried in the first round whose pool has it; 0 means
        // that no pool does.
        int round = options.round ? options.round : catalogue->FirstRoundOf(options.stage);
        trialStage = round ? catalogue->Find(options.stage, round) : nullptr;
        if (!trialStage) {
            if (catalogue->FirstRoundOf(options.stage) == 0)
                std::fprintf(stderr, "scramble: --stage: no stage is named '%s' (see --list-stages)\n",
                             options.stage.c_str());
            else
                std::fprintf(stderr,
                             "scramble: --stage: '%s' is not in the pool of round %d (see --list-stages)\n",
                             options.stage.c_str(), round);
            return 2;
        }
        isTrial = true;
    }
    if (!options.reportFile.empty()) {
        if (auto created = GameReport::Create(options.reportFile, report); !created) {
            std::fprintf(stderr, "scramble: %s\n", created.Message().c_str());
            return 2;
        }
    }
    if (auto started = replay ? replay->Start() : app.StartGame(); !started) {
        std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", started.Message().c_str());
        return 3;
    }

    Engine& engine = app.GetEngine();
    auto* preferences = engine.GetSystem<Preferences>();
    // Created only after the start, when the engine has its preferences to read saved figures
    // from.
    watcher = std::make_unique<GameWatcher>(out, report.IsOpen() ? &report : nullptr,
                                            preferences ? &preferences->store : nullptr);
    // A replay gets no autopilot, as its input comes from the recording.
    if (options.player == "auto" && !replay) autopilot = std::make_unique<Autopilot>(options.seed);
    // Started after loading, so that neither the reported speed nor the pacing of --realtime
    // includes it.
    wallStart = std::chrono::steady_clock::now();
    return 0;
}

bool HeadlessRunner::Advance() {
    const AppOptions& options = app.Options();
    Engine& engine = app.GetEngine();
    double now = engine.GetTime().time;
    // Game time is a sum of frame times and may fall a hair short of a round figure; the tolerance
    // keeps 9.9999999999 s from costing one more frame when 10 were asked for.
    if (options.seconds && now >= *options.seconds - 1e-9) return false;
    if (isTrial && !isTrialSetUp && watcher->CurrentScreen() == GameWatcher::Screen::Menu) {
        SetUpTrial(*trialStage, *catalogue);
        isTrialSetUp = true;
    }
    if (replay ? replay->AtEnd() : !PlayScreens(now)) return false;

    // The time allowed starts over at each new screen, so a long run is not mistaken for a stuck
    // one. A round in play has a limit of its own.
    double limit =
        watcher->CurrentScreen() == GameWatcher::Screen::Playing ? roundLimitSeconds : kScreenLimitSeconds;
    if (now - watcher->ScreenSince() > limit) {
        const RoundRecord* round = watcher->CurrentRound();
        std::string where = GameWatcher::ScreenName(watcher->CurrentScreen());
        if (round && !round->stage.empty()) where += " on '" + round->stage + "'";
        std::fprintf(stderr,
                     "scramble: the game is stuck: the %s has lasted %.0f s of game time without the "
                     "game moving on (seed %llu); a stage whose contestants cannot finish it, or a screen "
                     "that waits for something that never comes\n",
                     where.c_str(), now - watcher->ScreenSince(),
                     static_cast<unsigned long long>(options.seed));
        status = kStalled;
        return false;
    }

    if (replay) {
        replay->Step();
    } else {
        if (autopilot) autopilot->Steer(engine);
        engine.Frame(kFrameTime);
    }
    // Must follow the frame: the checks at the top of the next call rely on the screen found here.
    watcher->Observe(engine);
    // --realtime: each frame ends no earlier than its moment on the wall clock, so network
    // answers and ad loads arrive at the game time they would in play.
    if (options.realtime) {
        // Due times count from the start of the run, not from the last frame: the frame that
        // reaches 10 s waits until 10 s after the start. A late frame does not sleep, and later
        // ones catch up.
        auto due = wallStart + std::chrono::duration<double>(engine.GetTime().unscaledTime);
        std::this_thread::sleep_until(due);
    }
    return true;
}

int HeadlessRunner::End() {
    // Taken first, so that finishing the recording and hashing the state do not count as playing
    // time.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    app.FinishRecording();
    watcher->PrintSummary(app.GetEngine(), wall);
    // The larger status wins, so a matching or unfinished playback, which gives 0, cannot erase a
    // stall.
    if (replay) status = std::max(status, CompareWithRecording());
    out.flush();
    return status;
}

}  // namespace scramble
