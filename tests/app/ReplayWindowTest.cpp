// A game in the window, played the way a person plays it (every press an SDL event in SDL's own
// queue, frames of uneven length, an ad card closed with its button, loads landing on the wall
// clock), is recorded, then played back headless and in the window: both end in the recorded state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include "PlayerOptions.h"
#include "SdlEvents.h"
#include "app/Autopilot.h"
#include "app/ClipRecorder.h"
#include "app/GameInterface.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/SeededClipSource.h"
#include "app/StateHash.h"
#include "app/WindowedRunner.h"
#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"
#include "flow/StageManager.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PausePanel.h"
#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"
#include "platform/uidraw/SdkCards.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

constexpr int kW = 640, kH = 360;
// Frame times of a machine that cannot keep a steady rate.
constexpr float kFrameTimes[] = {1.0f / 60, 1.0f / 45, 1.0f / 90, 1.0f / 30, 1.0f / 72};

WindowConfig Hidden() {
    WindowConfig config;
    config.width = kW, config.height = kH, config.hidden = true, config.vsync = false;
    return config;
}

class ReplayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        app = std::make_unique<GameApp>(PlayerOptions(13, dir.Path() / "data"));
        ASSERT_TRUE(app->Boot().Ok());
        // Loads take a moment of the wall clock, so they land at frames no run can foretell.
        OfflineAds().SetConfig([&] {
            OfflineAdConfig ads = OfflineAds().Config();
            ads.loadLatencySeconds = 0.05;
            ads.countdownSeconds = 0.5f;
            return ads;
        }());
        runner = std::make_unique<WindowedRunner>(*app);
        std::string error;
        if (!runner->Open(Hidden(), false, error)) {
            if (!runner->Window().IsOpen())
                GTEST_SKIP() << "no SDL video driver can open a window here: " << error;
            FAIL() << error;
        }
    }
    OfflineAdNetwork& OfflineAds() { return app->GetEngine().GetSystem<Sdk>()->OfflineAds(); }

    void Frame(bool draw = false) {
        if (isAutopilotOn) autopilot.Steer(app->GetEngine());
        runner->Step(kFrameTimes[frames++ % std::size(kFrameTimes)], draw);
    }
    bool Until(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    bool Click(const std::string& name) {
        Frame(true);
        auto at = runner->Interface().Ui().FindButton(name);
        if (!at) return false;
        PushMouse(SDL_MOUSEBUTTONDOWN, at->first, at->second);
        Frame(true);
        PushMouse(SDL_MOUSEBUTTONUP, at->first, at->second);
        Frame(true);
        return true;
    }
    void Tap(SDL_Scancode key) {
        PushKey(key, true);
        PushKey(key, false);
        Frame();
    }

    TempDir dir;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<WindowedRunner> runner;
    Autopilot autopilot{13};
    bool isAutopilotOn = false;
    int frames = 0;
};

TEST_F(ReplayWindowTest, AGameAtTheWindowPlaysBackToItsStateHashHeadlessAndInTheWindow) {
    auto up = [](auto* panel) { return panel && panel->IsActive(); };
    ASSERT_TRUE(Until([&] { return up(MainMenuPanel::Existing()); }));
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_TRUE(Until([&] { return up(CostumePanel::Existing()); }));
    // A locked costume without the coins for it: the rewarded video, closed with its button.
    CostumeManager& costumes = *CostumeManager::Instance();
    CostumePanel& store = *CostumePanel::Existing();
    auto shown = [&] { return costumes.costumeObjects[size_t(store.index)].id; };
    for (size_t i = 0; i < costumes.costumeObjects.size() && costumes.IsUnlock(shown()); ++i)
        ASSERT_TRUE(Click("NextButton"));
    ASSERT_FALSE(costumes.IsUnlock(shown()));
    // The load is on the wall clock: give it some.
    ASSERT_TRUE(Until(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return OfflineAds().SharedRewardedVideo().IsLoaded();
        },
        600));
    ASSERT_TRUE(Click("BuyButton"));
    ASSERT_TRUE(
        Until([&] { return OfflineAds().IsPresenting() && OfflineAds().CountdownRemaining() <= 0; }, 300));
    ASSERT_TRUE(Click(SdkCards::kCloseAd));
    ASSERT_TRUE(Until([&] { return !OfflineAds().IsPresenting(); }, 30));
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_TRUE(Until([] { return StageManager::Existing() && StageManager::Existing()->hasStarted; }, 3000));

    // The round at the keys, a pause and back, a jump, then the autopilot on the on-screen sticks.
    PushKey(SDL_SCANCODE_W, true);
    PushKey(SDL_SCANCODE_A, true);
    for (int i = 0; i < 50; ++i) Frame();
    PushKey(SDL_SCANCODE_A, false);
    for (int i = 0; i < 20; ++i) Frame();
    PushKey(SDL_SCANCODE_W, false);
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(up(PausePanel::Existing())) << "the back key paused the game";
    Frame();
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_SPACE);
    isAutopilotOn = true;
    for (int i = 0; i < 240; ++i) Frame();

    ASSERT_NE(app->Recorder(), nullptr);
    std::filesystem::path file = app->Recorder()->File();
    app->FinishRecording();
    uint64_t recorded = StateHash(app->GetEngine());
    int64_t recordedFrames = app->GetEngine().GetTime().frameCount;
    runner.reset();
    app.reset();

    auto replay = ReplayPlayer::Load(file, GameApp::DefaultAssetsDir());
    ASSERT_TRUE(replay.Ok()) << replay.Message();
    ASSERT_TRUE(replay.Value().end.has_value());
    EXPECT_EQ(replay.Value().end->stateHash, recorded);
    EXPECT_EQ(int64_t(replay.Value().frames.size()), recordedFrames);
    int answers = 0, presses = 0;
    for (const ReplayFrame& f : replay.Value().frames)
        for (const ReplayEvent& e : f.events) (e.kind == ReplayEvent::Kind::Answer ? answers : presses) += 1;
    EXPECT_GE(presses, 5) << "PLAY, next, buy, close, PLAY";
    EXPECT_GE(answers, 2) << "the country list and the ad loads";

    {
        SCOPED_TRACE("headless");
        AppOptions base = PlayerOptions(1, {});
        base.headless = true;
        auto options = ReplayPlayer::OptionsFor(replay.Value(), base, dir.Path() / "headless");
        ASSERT_TRUE(options.Ok()) << options.Message();
        GameApp played(options.Value());
        ASSERT_TRUE(played.Boot().Ok());
        ReplayPlayer player(played, replay.Value());
        std::ostringstream out;
        HeadlessRunner headless(played, out);
        headless.PlayBack(player);
        EXPECT_EQ(headless.Run(), 0) << out.str();
        EXPECT_EQ(StateHash(played.GetEngine()), recorded) << out.str();
    }
    {
        SCOPED_TRACE("window");
        auto options = ReplayPlayer::OptionsFor(replay.Value(), PlayerOptions(1, {}), dir.Path() / "window");
        ASSERT_TRUE(options.Ok()) << options.Message();
        GameApp played(options.Value());
        ASSERT_TRUE(played.Boot().Ok());
        ReplayPlayer player(played, replay.Value());
        WindowedRunner window(played);
        std::string error;
        ASSERT_TRUE(window.OpenToWatch(player, Hidden(), false, error)) << error;
        // At 4x, following a bot now and then, drawn now and then: nothing the viewer does reaches
        // the game, and the camera the game steers by is put back after each picture.
        // Paused, the game stands; a step plays one recorded frame.
        window.WatchStep(player, 1.0f / 60, false);
        PushKey(SDL_SCANCODE_SPACE, true);
        PushKey(SDL_SCANCODE_SPACE, false);
        window.WatchStep(player, 1.0f / 60, false);
        int64_t paused = player.NextFrame();
        for (int i = 0; i < 5; ++i) window.WatchStep(player, 1.0f / 60, false);
        EXPECT_EQ(player.NextFrame(), paused) << "paused";
        PushKey(SDL_SCANCODE_RETURN, true);
        PushKey(SDL_SCANCODE_RETURN, false);
        window.WatchStep(player, 1.0f / 60, false);
        EXPECT_EQ(player.NextFrame(), paused + 1) << "a step";
        PushKey(SDL_SCANCODE_SPACE, true);
        PushKey(SDL_SCANCODE_SPACE, false);
        window.WatchStep(player, 1.0f / 60, false);
        EXPECT_FALSE(window.Viewing().isPaused);
        window.Viewing().speed = 4;
        for (int i = 0; !player.AtEnd() && i < 5000; ++i) {
            if (i % 40 == 10) PushKey(SDL_SCANCODE_RIGHT, true);
            if (i % 40 == 11) PushKey(SDL_SCANCODE_RIGHT, false);
            if (i == 30) PushKey(SDL_SCANCODE_W, true);
            window.WatchStep(player, 1.0f / 60, i % 25 == 0);
        }
        ASSERT_TRUE(player.AtEnd());
        EXPECT_GT(window.Viewing().follow, 0) << "the camera follows a bot";
        EXPECT_EQ(StateHash(played.GetEngine()), recorded);
    }
    {
        SCOPED_TRACE("clip");
        // A span of the race past the recording's end: the clip stops with the recording, the
        // window's rules played around each frame as at the window.
        AppOptions base = PlayerOptions(1, {});
        base.clip = dir.Path() / "race.mp4";
        base.clipFrom = 1, base.clipTo = 30;
        base.width = 160, base.height = 96;
        base.follow = "bot 2", base.followBot = 2;
        auto options = ReplayPlayer::OptionsFor(replay.Value(), base, dir.Path() / "clip");
        ASSERT_TRUE(options.Ok()) << options.Message();
        GameApp played(options.Value());
        ASSERT_TRUE(played.Boot().Ok());
        ReplayPlayer player(played, replay.Value());
        SeededClipSource source(played);
        source.PlayBack(player, 1);
        ClipRecorder recorder(played, source);
        ::testing::internal::CaptureStderr();
        int status = recorder.Run();
        std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0) << errors;
        EXPECT_NE(errors.find("the game ended"), std::string::npos) << errors;
        EXPECT_TRUE(player.AtEnd());
        EXPECT_EQ(StateHash(played.GetEngine()), recorded);
    }
}

TEST_F(ReplayWindowTest, WatchAgainUnderARoundOfTheStatisticsAsksForThatRoundOfTheClosedRecording) {
    // A player who never touches the controls: out in the first round, on to the statistics.
    auto up = [](auto* panel) { return panel && panel->IsActive(); };
    ASSERT_TRUE(Until([&] { return up(MainMenuPanel::Existing()); }));
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_TRUE(Until([&] { return up(CostumePanel::Existing()); }));
    ASSERT_TRUE(Click("PlayButton"));
    ASSERT_TRUE(Until([&] { return up(GameStatsPanel::Existing()); }, 60 * 240));
    Frame(true);
    GameStatsPanel* stats = GameStatsPanel::Existing();
    int reached = 0;
    for (size_t k = 0; k < stats->roundObject.size(); ++k) {
        bool shown = stats->roundObject[k].Get()->ActiveInHierarchy();
        reached += shown;
        EXPECT_EQ(runner->Interface().Ui().FindButton(GameInterface::WatchAgainId(int(k) + 1)).has_value(),
                  shown)
            << "a button under each round reached, round " << k + 1;
    }
    ASSERT_GE(reached, 1);
    EXPECT_FALSE(runner->TakeWatchAgain()) << "nothing pressed yet";
    ASSERT_TRUE(Click(GameInterface::WatchAgainId(reached)));
    ASSERT_TRUE(runner->TakeWatchAgain());
    // A copy: the runner goes before the playback.
    const std::optional<WindowedRunner::WatchAgain> asked = runner->WatchAgainRequest();
    ASSERT_TRUE(asked.has_value());
    auto replay = ReplayPlayer::Load(asked->file, GameApp::DefaultAssetsDir());
    ASSERT_TRUE(replay.Ok()) << replay.Message();
    ASSERT_TRUE(replay.Value().end.has_value()) << "the recording is closed for watching";
    const std::vector<int64_t> starts = replay.Value().end->roundStarts;
    ASSERT_EQ(int(starts.size()), reached);
    EXPECT_EQ(asked->round, reached);

    // The round's announcement is where the playback seeks to.
    runner.reset();
    app.reset();
    auto options = ReplayPlayer::OptionsFor(replay.Value(), PlayerOptions(1, {}), dir.Path() / "watch");
    ASSERT_TRUE(options.Ok()) << options.Message();
    GameApp played(options.Value());
    ASSERT_TRUE(played.Boot().Ok());
    ReplayPlayer player(played, replay.Value());
    ASSERT_TRUE(player.Start().Ok());
    ASSERT_TRUE(player.SeekRound(asked->round));
    EXPECT_EQ(player.NextFrame(), starts.back() + 1);
    EXPECT_TRUE(up(LevelSelectPanel::Existing())) << "the round's announcement shows";
}

// The viewer's bar and a clip's --follow name a bot by its number in the round's field: the
// number must keep to the same bot while others go through the goal ahead of it.
TEST(ContestantNumbers, HoldThroughARoundWhileBotsGoThroughTheGoal) {
    Log::SetEcho(false);
    TempDir dir;
    AppOptions options = PlayerOptions(7, dir.Path() / "data");
    options.headless = true;
    options.stage = "Gate Crash";
    GameApp app(options);
    ASSERT_TRUE(app.Boot().Ok());
    std::ostringstream out;
    HeadlessRunner runner(app, out);
    ASSERT_EQ(runner.Begin(), 0);
    auto field = [] {
        std::vector<SceneObject*> bots;
        for (int number = 1; number <= WindowedRunner::FieldBots(); ++number)
            bots.push_back(WindowedRunner::Contestant(number));
        return bots;
    };
    while (runner.Watcher().CurrentScreen() != GameWatcher::Screen::Playing) ASSERT_TRUE(runner.Advance());
    std::vector<SceneObject*> atStart = field();
    ASSERT_GT(atStart.size(), 5u);
    EXPECT_NE(WindowedRunner::Contestant(0), nullptr) << "the player is number 0";
    EXPECT_EQ(WindowedRunner::Contestant(int(atStart.size()) + 1), nullptr) << "no bot past the field";
    // Until a few bots are through, some of them ahead of others in the field's order.
    size_t through = 0;
    while (through < 3 && runner.Advance()) {
        std::vector<SceneObject*> now = field();
        ASSERT_EQ(now.size(), atStart.size()) << "the field holds through the round";
        through = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            if (!now[i]) ++through;
            EXPECT_TRUE(!now[i] || now[i] == atStart[i]) << "bot " << i + 1 << " is another bot now";
        }
    }
    EXPECT_EQ(through, 3u) << "bots went through the goal";
}

}  // namespace
}  // namespace scramble::testing
