// Two whole games in the window, played the way a person at the keyboard and mouse plays them: every
// press is an SDL event pushed into SDL's own queue, so it takes the window's real path to the game.
// The store, a purchase with coins and one with a rewarded video, PLAY, joining, the announcement,
// the count-down, a round steered with keys (then by the autopilot, which works the same on-screen
// controls), the round end, the line-up, the statistics and back to the menu; then a second game.
// The ad network runs with its own cap and count-down, so the cards come at their real moments, and
// each is closed with its own close button once that shows.
//
// What is checked along the way: the avatar is on screen and where the screen puts it; on the line-up
// every contestant stands on its stand, shown and posed; nothing of the game moves and the music is
// held while a card is up; a key pressed and let go within one frame still reaches the game; a double
// press of PLAY still brings exactly 29 bots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string_view>

#include "PlayerOptions.h"
#include "SdlEvents.h"
#include "app/Autopilot.h"
#include "app/GameInterface.h"
#include "app/GameWatcher.h"
#include "app/WindowedRunner.h"
#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"
#include "flow/RankingObject.h"
#include "flow/StageManager.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/CountdownPanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PausePanel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdk/Sdk.h"
#include "platform/uidraw/SdkCards.h"
#include "player/PlayerManager.h"
#include "shell/Constants.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

using Screen = GameWatcher::Screen;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kW = 640, kH = 360;

/// One full-screen ad as it came up.
struct CardShown {
    PresentedAd kind;
    Screen screen;
    /// The network's clock (real time) when it came up.
    double at;
    int game;
    bool overCountdown;
};

/// What must not change while a card is up.
struct GameState {
    double gameTime = 0;
    float stageTimer = 0;
    float countdown = 0;
    Vec3 avatar;
    std::vector<Vec3> bots;
};

template <class Panel>
bool Up() {
    Panel* p = Panel::Existing();
    return p && p->IsActive();
}

SceneObject* Avatar() {
    PlayerManager* player = PlayerManager::Existing();
    return player ? player->characterObject.Get() : nullptr;
}

/// Every renderer under `object` is drawn: the object and its costume body are active.
bool IsShown(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    auto all = object.GetComponentsInChildren<MeshRenderer>(true);
    auto shown = object.GetComponentsInChildren<MeshRenderer>();
    int enabled = 0;
    for (MeshRenderer* r : shown) enabled += r->IsEnabled();
    return !all.empty() && enabled == int(all.size());
}

/// `point` lies inside the main camera's view.
bool InView(const Vec3& point) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    Vec3 local = camera->Object().transform.InverseTransformPoint(point);
    if (local.z <= camera->nearClip || local.z >= camera->farClip) return false;
    float halfHeight = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f) * local.z;
    float halfWidth = halfHeight * float(kW) / float(kH);
    return std::fabs(local.x) < halfWidth && std::fabs(local.y) < halfHeight;
}

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class WholeGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The mixer runs for real on SDL's silent driver, so the held music can be checked.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        app = std::make_unique<GameApp>(PlayerOptions(11, dir.Path()));
        auto booted = app->Boot();
        ASSERT_TRUE(booted.Ok()) << booted.Message();
        // Coins saved by an earlier session: enough for the first costume on sale, not the second.
        prefs = &app->GetEngine().GetSystem<Preferences>()->store;
        prefs->SetInt(Constants::MoneyKey, 120);
        // Loads land at the next frame instead of on the wall clock, so the cards come at the same
        // moments on every machine; the network's cap and count-down stay as they are.
        OfflineAdConfig ads = Ads().Config();
        ads.loadLatencySeconds = 0;
        Ads().SetConfig(ads);
        runner = std::make_unique<WindowedRunner>(*app);
        WindowConfig config;
        config.width = kW, config.height = kH, config.hidden = true, config.vsync = false;
        std::string error;
        if (!runner->Open(config, true, error)) {
            if (!runner->Window().IsOpen())
                GTEST_SKIP() << "no SDL video driver can open a window here: " << error;
            FAIL() << error;
        }
        watcher = std::make_unique<GameWatcher>(printed, nullptr, prefs);
    }
    void TearDown() override {
        runner.reset();
        app.reset();
    }

    Engine& GetEngine() { return app->GetEngine(); }
    OfflineAdNetwork& Ads() { return app->GetEngine().GetSystem<Sdk>()->OfflineAds(); }
    AudioMixer& Mixer() { return runner->Interface().Audio(); }

    GameState Now() {
        GameState s;
        s.gameTime = GetEngine().GetTime().time;
        if (StageManager* stages = StageManager::Existing()) s.stageTimer = stages->timer;
        if (CountdownPanel* countdown = CountdownPanel::Existing()) s.countdown = countdown->timer;
        if (SceneObject* avatar = Avatar()) s.avatar = avatar->transform.Position();
        if (EnemyManager* bots = EnemyManager::Existing())
            for (const auto& ref : bots->enemyList)
                if (EnemyObject* bot = ref.Get()) s.bots.push_back(bot->Object().transform.Position());
        return s;
    }

    /// One frame through the window's whole loop, with the card checks after it.
    void Frame(float dt = kFrame, bool draw = false) {
        if (isAutopilotOn) autopilot.Steer(GetEngine());
        runner->Step(dt, draw);
        watcher->Observe(GetEngine());
        WatchCards();
    }

    void WatchCards() {
        bool up = Ads().IsPresenting();
        if (up && !isCardUp) {
            cards.push_back({Ads().Presented(), watcher->CurrentScreen(), clock, game, Up<CountdownPanel>()});
            underCard = Now();
            if (cards.back().overCountdown) TakePicture("interstitial-over-countdown");
        } else if (up) {
            GameState now = Now();
            ++framesUnderCards;
            bool same = now.gameTime == underCard.gameTime && now.stageTimer == underCard.stageTimer &&
                        now.countdown == underCard.countdown && now.avatar == underCard.avatar &&
                        now.bots == underCard.bots;
            if (!same) ++framesMovedUnderCards;
        }
        if (up && !Mixer().MusicClip().empty())
            heldMusic += Mixer().IsMusicPaused() ? 1 : 0, ++musicUnderCards;
        if (!up && isCardUp) {
            EXPECT_FALSE(Mixer().IsMusicPaused()) << "the music goes on once the card closes";
        }
        isCardUp = up;
        clock += GetEngine().GetTime().unscaledDeltaTime;
    }

    /// Plays until `done`; a card that comes up meanwhile is watched to its close button and closed.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            if (Ads().IsPresenting() && Ads().CountdownRemaining() <= 0)
                CloseCard();
            else
                Frame();
        }
        return done();
    }
    /// Plays until one of `screens` shows.
    bool UntilScreen(std::initializer_list<Screen> screens, double seconds = 30) {
        return Until(
            [&] {
                return std::find(screens.begin(), screens.end(), watcher->CurrentScreen()) != screens.end();
            },
            seconds);
    }
    void Play(double seconds) {
        Until([] { return false; }, seconds);
    }
    /// Plays until `seconds` of game time have passed (a card on the way does not count).
    void PlayGameTime(double seconds) {
        double end = GetEngine().GetTime().time + seconds;
        Until([&] { return GetEngine().GetTime().time >= end; }, seconds + 30);
    }

    /// A mouse click on what the last drawn frame showed under `name`; false when nothing was.
    bool Click(const char* name) {
        // A card in the way is closed first, as a player would.
        if (std::string_view(name) != SdkCards::kCloseAd &&
            !Until([this] { return !Ads().IsPresenting(); }, 10))
            return false;
        Frame(kFrame, true);
        auto at = runner->Interface().Ui().FindButton(name);
        if (!at) return false;
        PushMouse(SDL_MOUSEBUTTONDOWN, at->first, at->second);
        Frame(kFrame, true);
        PushMouse(SDL_MOUSEBUTTONUP, at->first, at->second);
        Frame(kFrame, true);
        return true;
    }
    /// Two clicks on `name` in two frames in a row, quicker than the button's own delay.
    bool DoubleClick(const char* name) {
        if (!Until([this] { return !Ads().IsPresenting(); }, 10)) return false;
        Frame(kFrame, true);
        auto at = runner->Interface().Ui().FindButton(name);
        if (!at) return false;
        for (int i = 0; i < 2; ++i) {
            PushMouse(SDL_MOUSEBUTTONDOWN, at->first, at->second);
            PushMouse(SDL_MOUSEBUTTONUP, at->first, at->second);
            Frame(kFrame, true);
        }
        return true;
    }
    void CloseCard() {
        bool overCountdown = Up<CountdownPanel>();
        if (overCountdown) TakePicture("interstitial-over-countdown-closing");
        EXPECT_TRUE(Click(SdkCards::kCloseAd)) << "the card's close button shows after its count-down";
        EXPECT_FALSE(Ads().IsPresenting());
        if (!overCountdown) return;
        // The count-down goes on from where the card stopped it.
        float left = CountdownPanel::Existing()->timer;
        EXPECT_EQ(left, underCard.countdown);
        for (int i = 0; i < 6; ++i) Frame();
        EXPECT_NEAR(CountdownPanel::Existing()->timer, left - 6 * kFrame, 1e-3f);
        TakePicture("countdown-after-the-card");
    }
    /// A key pressed and let go before the next frame, at 30 frames a second.
    void QuickTap(SDL_Scancode key) {
        PushKey(key, true);
        PushKey(key, false);
        Frame(1.0f / 30.0f);
    }

    void TakePicture(const std::string& name) {
        const char* out = std::getenv("SCRAMBLE_SHOT_DIR");
        if (!out) return;
        Image image = runner->Capture(kW, kH);
        std::string error;
        PngFile::Write(std::filesystem::path(out) / (name + "-" + std::to_string(cards.size()) + ".png"),
                       image, error);
    }

    void ExpectAvatarAt(const char* screen, const Vec3& place) {
        SceneObject* avatar = Avatar();
        ASSERT_NE(avatar, nullptr);
        EXPECT_TRUE(IsShown(*avatar)) << "the avatar is shown on the " << screen;
        EXPECT_LT((avatar->transform.Position() - place).Length(), 0.05f)
            << "the avatar's place on the " << screen;
        EXPECT_TRUE(InView(avatar->transform.Position() + Vec3{0, 1, 0}))
            << "the camera sees the avatar on the " << screen;
    }

    /// The store of game 1: a costume bought with coins, the next one with a rewarded video.
    void Purchase() {
        CostumeManager& costumes = *CostumeManager::Instance();
        PlayerManager& player = *PlayerManager::Instance();
        CostumePanel& store = *CostumePanel::Existing();
        for (size_t i = 0;
             i < costumes.costumeObjects.size() && costumes.costumeObjects[size_t(store.index)].cost != 100;
             ++i)
            ASSERT_TRUE(Click("NextButton"));
        ASSERT_EQ(costumes.costumeObjects[size_t(store.index)].cost, 100) << "the store pages to the costume";
        const std::string bought = costumes.costumeObjects[size_t(store.index)].id;
        ASSERT_TRUE(Click("BuyButton"));
        EXPECT_EQ(player.money, 20);
        EXPECT_EQ(player.costumeKey, bought);
        EXPECT_TRUE(costumes.IsUnlock(bought));

        ASSERT_TRUE(Click("NextButton"));
        const std::string watched = costumes.costumeObjects[size_t(store.index)].id;
        ASSERT_FALSE(costumes.IsUnlock(watched));
        ASSERT_TRUE(Click("BuyButton"));
        ASSERT_EQ(Ads().Presented(), PresentedAd::RewardedVideo) << "too few coins: the video is offered";
        EXPECT_FALSE(runner->Interface().Ui().FindButton(SdkCards::kCloseAd))
            << "no close during the count-down";
        ASSERT_TRUE(Until([&] { return costumes.IsUnlock(watched); }, 10))
            << "the video watched to the end unlocks";
        EXPECT_EQ(player.money, 20);
    }

    /// The first seconds of a round, at the keys: forward, a quick pause and resume, a quick jump.
    void RoundAtTheKeys() {
        SceneObject* avatar = Avatar();
        Vec3 start = avatar->transform.Position();
        PushKey(SDL_SCANCODE_W, true);
        Play(1.0);
        PushKey(SDL_SCANCODE_W, false);
        EXPECT_GT(Flat(avatar->transform.Position(), start), 1.0f) << "W runs the avatar";
        Play(0.5);

        QuickTap(SDL_SCANCODE_ESCAPE);
        EXPECT_TRUE(Up<PausePanel>()) << "an Escape let go within the frame still pauses";
        double paused = GetEngine().GetTime().time;
        Frame();
        EXPECT_EQ(GetEngine().GetTime().time, paused);
        QuickTap(SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(Up<PausePanel>()) << "and a second one resumes";

        Animator* animator = avatar->GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
        int jumps = animator->TriggerCount("Jump");
        float ground = avatar->transform.Position().y;
        QuickTap(SDL_SCANCODE_SPACE);
        float top = ground;
        for (int i = 0; i < 20; ++i) {
            Frame(1.0f / 30.0f);
            top = std::max(top, avatar->transform.Position().y);
        }
        // NOTE for the lead: the character controller's jump buffer is mended on another branch; if
        // this fails only there, the press reached Input (the pause check above) and the controller
        // dropped it.
        EXPECT_GT(animator->TriggerCount("Jump"), jumps) << "a Space let go within the frame still jumps";
        EXPECT_GT(top, ground + 0.3f);
    }

    /// The line-up, a second after it shows: everyone on their stand, shown and posed.
    void CheckLineUp() {
        PlayGameTime(1.0);
        RankingObject* lineUp = StageManager::Instance()->rankingObject.Get();
        ASSERT_NE(lineUp, nullptr);
        auto stand = [lineUp](int index) {
            SceneObject* s = index >= 0 && size_t(index) < lineUp->spawnPositionRankList.size()
                                 ? lineUp->spawnPositionRankList[size_t(index)].Get()
                                 : nullptr;
            return s ? s->transform.Position() : Vec3{1e6f, 0, 0};
        };
        ExpectAvatarAt("line-up", stand(lineUp->indexOfPlayer));
        int checked = 0, hidden = 0, frozen = 0, offStand = 0;
        std::vector<std::pair<Animator*, float>> poses;
        for (const auto& ref : EnemyManager::Instance()->enemyList) {
            EnemyObject* bot = ref.Get();
            if (!bot) continue;
            ++checked;
            hidden += !IsShown(bot->Object());
            if (Flat(bot->Object().transform.Position(), stand(bot->enemyStandIndex)) > 0.3f) ++offStand;
            Animator* animator = bot->Object().GetComponentInChildren<Animator>();
            if (!animator || animator->CurrentState() != "Idle")
                ++frozen;
            else
                poses.emplace_back(animator, animator->StateTime());
        }
        PlayGameTime(0.5);
        for (auto [animator, time] : poses) frozen += animator->StateTime() <= time;
        EXPECT_GT(checked, 0);
        EXPECT_EQ(hidden, 0) << "contestants hidden on the line-up";
        EXPECT_EQ(frozen, 0) << "contestants frozen on the line-up";
        // A doubled field has more bots than stands.
        EXPECT_EQ(offStand, 0) << "contestants off their stands";
    }

    TempDir dir;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<WindowedRunner> runner;
    std::unique_ptr<GameWatcher> watcher;
    std::ostringstream printed;
    PreferenceStore* prefs = nullptr;
    Autopilot autopilot{11};
    bool isAutopilotOn = false;

    int game = 0;
    double clock = 0;
    bool isCardUp = false;
    GameState underCard;
    std::vector<CardShown> cards;
    int framesUnderCards = 0, framesMovedUnderCards = 0, musicUnderCards = 0, heldMusic = 0;
    /// The network's clock when the first round of the first game ended.
    double firstRoundEnded = -1;
};

TEST_F(WholeGamesTest, TwoGamesFromTheMenuBackToTheMenuWithTheAdsAtTheirMoments) {
    const float cap = Ads().Config().interstitialCapSeconds;
    ASSERT_GT(cap, 0) << "the network caps interstitials by default";
    for (game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        ASSERT_TRUE(Until([] { return Up<MainMenuPanel>() && !Up<CostumePanel>(); }, 20));
        PlayGameTime(0.5);
        ExpectAvatarAt("main menu", {0, 0, -6});

        ASSERT_TRUE(Click("PlayButton"));
        ASSERT_TRUE(Until([] { return Up<CostumePanel>(); }, 5)) << "the menu's play opens the store";
        Play(0.3);
        if (game == 1) Purchase();
        if (HasFatalFailure()) return;

        // Impatient in the second game: PLAY twice.
        ASSERT_TRUE(game == 1 ? Click("PlayButton") : DoubleClick("PlayButton"));
        ASSERT_TRUE(Until([] { return Up<JoiningPanel>(); }, 5)) << "the store's play opens joining";
        PlayGameTime(0.6);
        ExpectAvatarAt("joining screen", {0, 0, -5});
        ASSERT_TRUE(Until([&] { return watcher->CurrentScreen() == Screen::Announcement; }, 60));
        EXPECT_EQ(int(EnemyManager::Instance()->enemyList.size()), 29)
            << "bots in the field after PLAY pressed " << (game == 1 ? "once" : "twice");

        for (int round = 1;; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            ASSERT_TRUE(Until([] { return Up<CountdownPanel>(); }, 30))
                << "the announcement leads to the count-down";
            SceneObject* avatar = Avatar();
            ASSERT_NE(avatar, nullptr);
            EXPECT_TRUE(IsShown(*avatar)) << "the avatar is shown at the start";
            EXPECT_TRUE(InView(avatar->transform.Position() + Vec3{0, 1, 0})) << "the camera sees the avatar";
            ASSERT_TRUE(Until([] { return StageManager::Instance()->hasStarted; }, 30)) << "GO";
            if (round == 1) RoundAtTheKeys();
            if (HasFatalFailure()) return;

            isAutopilotOn = true;
            bool over = Until([&] { return !StageManager::Instance()->hasStarted; }, 400);
            isAutopilotOn = false;
            ASSERT_TRUE(over) << "the round ends";
            if (game == 1 && round == 1) firstRoundEnded = clock;
            ASSERT_TRUE(UntilScreen({Screen::LineUp, Screen::Champion, Screen::Statistics}));
            if (watcher->CurrentScreen() != Screen::LineUp) break;
            CheckLineUp();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(UntilScreen({Screen::Announcement, Screen::Lobby, Screen::Statistics}));
            if (watcher->CurrentScreen() != Screen::Announcement) break;
        }
        ASSERT_TRUE(Until([] { return Up<GameStatsPanel>(); }, 60))
            << "the game ends on the statistics screen";
        PlayGameTime(1.0);
        if (!PlayerManager::Instance()->playerIsChampion) ExpectAvatarAt("statistics screen", {0, 0, -6});
        ASSERT_TRUE(Until([this] { return !Ads().IsPresenting(); }, 10));
        ASSERT_TRUE(Click("ContinueButton"));
    }
    ASSERT_TRUE(Until([] { return Up<MainMenuPanel>(); }, 10)) << "back to the menu";

    // The cards: the video where the player asked for it, the interstitials at the game's moments,
    // no two within the cap, none before the first round was over.
    int interstitials = 0;
    double last = 0;
    for (const CardShown& card : cards) {
        SCOPED_TRACE("card at " + std::to_string(card.at) + " s, game " + std::to_string(card.game) + ", " +
                     GameWatcher::ScreenName(card.screen));
        if (card.kind == PresentedAd::RewardedVideo) {
            EXPECT_EQ(card.screen, Screen::Store);
            continue;
        }
        ++interstitials;
        EXPECT_GE(card.at - last, cap - 0.1) << "interstitials at least the cap apart (the start counts)";
        EXPECT_GE(card.at, firstRoundEnded) << "none before the first round is over";
        last = card.at;
    }
    EXPECT_GE(interstitials, 1) << "two games meet at least one interstitial";
    EXPECT_LE(double(interstitials), clock / cap + 1);
    EXPECT_GT(framesUnderCards, 0);
    EXPECT_EQ(framesMovedUnderCards, 0) << "nothing of the game moves under a card";
    EXPECT_GT(musicUnderCards, 0);
    EXPECT_EQ(heldMusic, musicUnderCards) << "the music is held under a card";
    for (const CardShown& card : cards)
        std::printf("[ card ] game %d, %.1f s: %s on the %s%s\n", card.game, card.at,
                    card.kind == PresentedAd::RewardedVideo ? "rewarded video" : "interstitial",
                    GameWatcher::ScreenName(card.screen), card.overCountdown ? " (over the count-down)" : "");
}

}  // namespace
}  // namespace scramble::testing
