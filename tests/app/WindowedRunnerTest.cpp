#include "app/WindowedRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "PlayerOptions.h"
#include "SdlEvents.h"
#include "app/GameInterface.h"
#include "app/ScreenDirector.h"
#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"
#include "flow/StageManager.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/EliminatePanel.h"
#include "flow/panels/GameSettings.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PausePanel.h"
#include "flow/panels/QualifiedPanel.h"
#include "flow/panels/RoundOverPanel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Joystick.h"
#include "player/OrbitingCamera.h"
#include "player/PlayerManager.h"
#include "services/LanguagePanel.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

// The windowed front end as the player meets it: the shipped game booted into a hidden window
// (SDL's offscreen driver where there is no display), driven by SDL events pushed into SDL's own
// queue, so that they take the window's real path: event -> pointer or key -> interface or Input ->
// the game.
class WindowedRunnerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kW = 640, kH = 360;

    void SetUp() override {
        Log::SetEcho(false);
        app = std::make_unique<GameApp>(PlayerOptions(5, dir.Path()));
        auto booted = app->Boot();
        ASSERT_TRUE(booted.Ok()) << booted.Message();
        runner = std::make_unique<WindowedRunner>(*app);
        WindowConfig config;
        config.width = kW, config.height = kH, config.hidden = true, config.vsync = false;
        std::string error;
        ASSERT_TRUE(runner->Open(config, false, error)) << error;
        ASSERT_EQ(runner->Window().DrawableWidth(), kW);
        // Ads load on the network's clock, in wall-clock time: no ad fills here, so that no card
        // covers the controls at a moment that depends on the machine's speed.
        OfflineAdNetwork& ads = app->GetEngine().GetSystem<Sdk>()->OfflineAds();
        OfflineAdConfig noFill = ads.Config();
        noFill.isFailingLoads = true;
        ads.SetConfig(noFill);
    }
    void TearDown() override {
        runner.reset();
        app.reset();
    }

    /// Frames through the window's whole loop; drawn only when `draw` (the interface must have been
    /// drawn for a press to find what it aims at).
    void Steps(int n, bool draw = false) {
        for (int i = 0; i < n; ++i) runner->Step(kFrame, draw);
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds / kFrame); ++i) {
            if (done()) return true;
            runner->Step(kFrame, false);
        }
        return done();
    }

    /// A click with the mouse on the button of that name that the last drawn frame showed.
    void Click(const char* name) {
        Steps(1, true);
        auto at = runner->Interface().Ui().FindButton(name);
        ASSERT_TRUE(at.has_value()) << "no " << name << " on screen";
        PushMouse(SDL_MOUSEBUTTONDOWN, at->first, at->second);
        Steps(1, true);
        PushMouse(SDL_MOUSEBUTTONUP, at->first, at->second);
        Steps(1, true);
    }

    /// Pixels of two pictures of the same size whose colours differ clearly.
    static long Differing(const Image& a, const Image& b) {
        long differing = 0;
        const auto& x = a.rgba;
        const auto& y = b.rgba;
        for (size_t i = 0; i < x.size(); i += 4)
            if (std::abs(int(x[i]) - int(y[i])) + std::abs(int(x[i + 1]) - int(y[i + 1])) +
                    std::abs(int(x[i + 2]) - int(y[i + 2])) >
                60)
                ++differing;
        return differing;
    }

    template <class Panel>
    static bool Up() {
        Panel* p = Panel::Existing();
        return p && p->IsActive();
    }

    TempDir dir;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<WindowedRunner> runner;
};

TEST_F(WindowedRunnerTest, ClicksDragsAndKeysTakeThePlayerFromTheMenuIntoARound) {
    // A race whose round goes on while the player tries the controls, whatever the catalogue draws.
    Steps(1);
    ASSERT_TRUE(ScreenDirector(runner->GetEngine()).UseOnlyStage("WobblyHeights").Ok());
    ASSERT_TRUE(StepUntil([] { return Up<MainMenuPanel>(); }, 2));
    EXPECT_FALSE(Up<CostumePanel>());

    Click("PlayButton");
    ASSERT_TRUE(StepUntil([] { return Up<CostumePanel>(); }, 1)) << "the menu's play button opens the store";
    CostumePanel* store = CostumePanel::Existing();
    EXPECT_EQ(store->index, 0);
    Click("NextButton");
    EXPECT_EQ(store->index, 1) << "the store's arrow pages on";
    Click("PreviousButton");
    Click("PreviousButton");
    EXPECT_EQ(store->index, int(CostumeManager::Instance()->costumeObjects.size()) - 1)
        << "paging back from the first costume wraps to the last";
    Click("NextButton");
    EXPECT_EQ(store->index, 0);

    Click("PlayButton");
    ASSERT_TRUE(StepUntil([] { return Up<JoiningPanel>(); }, 1)) << "the store's play button opens joining";
    EXPECT_FALSE(Up<CostumePanel>());
    EXPECT_FALSE(Up<MainMenuPanel>());

    auto running = [] {
        StageManager* s = StageManager::Existing();
        return s && s->hasStarted && Up<ControlPanel>();
    };
    ASSERT_TRUE(StepUntil(running, 30)) << "joining, the announcement and the count-down lead into the round";

    // A drag up on the movement stick steers forward; letting go stops.
    ControlPanel* controls = ControlPanel::Existing();
    Joystick* move = controls->movementJoystick.Get();
    ASSERT_NE(move, nullptr);
    Steps(1, true);
    float radius = 0;
    auto stick = runner->Interface().Ui().FindJoystick("MoveStick", &radius);
    ASSERT_TRUE(stick.has_value());
    PushMouse(SDL_MOUSEBUTTONDOWN, stick->first, stick->second);
    Steps(1, true);
    PushMouse(SDL_MOUSEMOTION, stick->first, stick->second - radius);
    Steps(1, true);
    EXPECT_GT(move->RawInput().y, 0.8f);
    EXPECT_NEAR(move->RawInput().x, 0.0f, 0.1f);
    // The keyboard leaves a dragged stick alone.
    PushKey(SDL_SCANCODE_D, true);
    Steps(1, true);
    EXPECT_NEAR(move->RawInput().x, 0.0f, 0.1f);
    PushKey(SDL_SCANCODE_D, false);
    Vec3 before = PlayerManager::Instance()->characterObject.Get()->transform.Position();
    Steps(45, true);
    Vec3 after = PlayerManager::Instance()->characterObject.Get()->transform.Position();
    EXPECT_GT((after - before).Length(), 0.4f) << "the avatar runs while the stick is held";
    PushMouse(SDL_MOUSEBUTTONUP, stick->first, stick->second - radius);
    Steps(1, true);
    EXPECT_NEAR(move->RawInput().y, 0.0f, 1e-4f);

    // Keys feed the same stick: A steers left while held, and letting go returns it to rest.
    PushKey(SDL_SCANCODE_A, true);
    Steps(2);
    EXPECT_LT(move->RawInput().x, -0.9f);
    PushKey(SDL_SCANCODE_A, false);
    Steps(2);
    EXPECT_NEAR(move->RawInput().x, 0.0f, 1e-4f);

    // Escape is the back key: it pauses the round and resumes it.
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Steps(1);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    Steps(1);
    EXPECT_TRUE(Up<PausePanel>());
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Steps(1);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    Steps(1);
    EXPECT_FALSE(Up<PausePanel>());
}

// A game controller with no hardware behind it: SDL's virtual joystick, announced to the window as a
// controller that came in, read through the same calls as a real one.
class VirtualController {
public:
    VirtualController() {
        // The test's hidden window need not hold the focus, and SDL drops a controller's input while
        // no window of the game has it.
        const char* was = SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        backgroundHintBefore = was ? was : "";
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~VirtualController() {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS,
                    backgroundHintBefore.empty() ? nullptr : backgroundHintBefore.c_str());
    }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool Ok() const { return joystick != nullptr && SDL_IsGameController(index); }
    /// `value` -1..1 on a stick axis; SDL's y axes point down.
    void Axis(SDL_GameControllerAxis axis, float value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, Sint16(value * 32767));
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }

private:
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    std::string backgroundHintBefore;
};

TEST_F(WindowedRunnerTest, AGameControllerRunsLooksJumpsAndPausesAndItsLookFollowsTheInvertedAxes) {
    VirtualController pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Steps(1);
    ASSERT_TRUE(ScreenDirector(runner->GetEngine()).UseOnlyStage("WobblyHeights").Ok());
    ASSERT_TRUE(ScreenDirector(runner->GetEngine()).Reach("play").Ok());
    ControlPanel* controls = ControlPanel::Existing();
    Joystick* move = controls->movementJoystick.Get();
    Joystick* look = controls->lookJoyStick.Get();
    OrbitingCamera* camera = PlayerManager::Instance()->orbitingCamera;
    ASSERT_TRUE(move && look && camera);
    SceneObject* avatar = PlayerManager::Instance()->characterObject.Get();

    // The left stick pushed up runs forward; let go, it rests.
    Vec3 before = avatar->transform.Position();
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
    Steps(2);
    EXPECT_GT(move->RawInput().y, 0.8f);
    EXPECT_NEAR(move->RawInput().x, 0.0f, 0.05f);
    Steps(45);
    EXPECT_GT((avatar->transform.Position() - before).Length(), 0.4f)
        << "the avatar runs while the stick is held";
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Steps(2);
    EXPECT_NEAR(move->RawInput().y, 0.0f, 1e-4f);

    // The right stick turns the camera: right and up, then the same with both axes inverted.
    auto turn = [&] {
        float yaw = camera->yRot, pitch = camera->xRot;
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, -0.6f);
        Steps(10);
        EXPECT_GT(look->RawInput().x, 0.8f);
        std::pair<float, float> turned{camera->yRot - yaw, camera->xRot - pitch};
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
        Steps(2);
        EXPECT_NEAR(look->RawInput().x, 0.0f, 1e-4f);
        return turned;
    };
    auto [yaw, pitch] = turn();
    EXPECT_GT(std::fabs(yaw), 5.0f);
    EXPECT_GT(std::fabs(pitch), 1.0f);
    PausePanel* pause = PausePanel::Instance();
    pause->OnInvertX();
    pause->OnInvertY();
    Steps(1);
    auto [invertedYaw, invertedPitch] = turn();
    EXPECT_LT(yaw * invertedYaw, 0) << "inverted, the same push turns the other way";
    EXPECT_LT(pitch * invertedPitch, 0);
    EXPECT_NEAR(std::fabs(invertedYaw), std::fabs(yaw), std::fabs(yaw) * 0.2f);

    // The south button jumps.
    Steps(30);
    float ground = avatar->transform.Position().y, highest = ground;
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Steps(2);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    for (int i = 0; i < 30; ++i, Steps(1)) highest = std::max(highest, avatar->transform.Position().y);
    EXPECT_GT(highest - ground, 0.5f) << "the avatar leaves the ground";

    // Start pauses the round and resumes it.
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    Steps(1);
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    Steps(1);
    EXPECT_TRUE(Up<PausePanel>());
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    Steps(1);
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    Steps(1);
    EXPECT_FALSE(Up<PausePanel>());
}

TEST_F(WindowedRunnerTest, TheColorBlindSwitchRepaintsTheColoursAtOnceAndIsKeptForTheNextRun) {
    Steps(1);
    ASSERT_TRUE(ScreenDirector(runner->GetEngine()).Reach("settings").Ok());
    Steps(1, true);
    EXPECT_FALSE(runner->Renderer().IsSafePalette());
    Click("ColorBlindButton");
    EXPECT_TRUE(PausePanel::Instance()->Settings().colorBlindPalette);
    EXPECT_TRUE(runner->Renderer().IsSafePalette()) << "the next picture is drawn in the safe palette";
    EXPECT_TRUE(GameSettings(dir.Path()).colorBlindPalette) << "saved at once, for the next run";
    Click("ColorBlindButton");
    EXPECT_FALSE(runner->Renderer().IsSafePalette());
    EXPECT_FALSE(GameSettings(dir.Path()).colorBlindPalette);
}

TEST_F(WindowedRunnerTest, ComingBackToTheWindowSendsTheSocialActivationOncePerReturn) {
    Steps(3);
    OfflineSocialSdk& social = app->GetEngine().GetSystem<Sdk>()->OfflineSocial();
    ASSERT_TRUE(social.IsInitialized());
    const int atStart = social.ActivationCount();
    ASSERT_EQ(atStart, 1) << "the start sends one activation";
    Uint32 id = SDL_GetWindowID(runner->Window().Handle());
    auto push = [id](SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = Uint8(event);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };

    // Minimised: the focus goes with it; going away sends nothing.
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_MINIMIZED);
    Steps(2);
    EXPECT_EQ(social.ActivationCount(), atStart);
    // Back only once the window is restored and has the focus again.
    push(SDL_WINDOWEVENT_RESTORED);
    Steps(2);
    EXPECT_EQ(social.ActivationCount(), atStart);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    Steps(2);
    EXPECT_EQ(social.ActivationCount(), atStart + 1);
    // A quick switch away and back within one frame is a return as well.
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    Steps(2);
    EXPECT_EQ(social.ActivationCount(), atStart + 2);
}

TEST_F(WindowedRunnerTest, ScreenshotsOfDifferentScreensAreFullPicturesThatDiffer) {
    ScreenDirector director(runner->GetEngine());
    // A race, so that the round is still on a few seconds in.
    Steps(1);
    ASSERT_TRUE(director.UseOnlyStage("WobblyHeights").Ok());
    std::vector<std::pair<std::string, Image>> shots;
    for (const char* screen : {"menu", "play", "lineup"}) {
        auto reached = director.Reach(screen);
        ASSERT_TRUE(reached.Ok()) << screen << ": " << reached.Message();
        Image image = runner->Capture(kW, kH);
        ASSERT_EQ(image.width, kW);
        ASSERT_EQ(image.height, kH);
        if (const char* out = std::getenv("SCRAMBLE_SHOT_DIR")) {
            std::string error;
            PngFile::Write(std::filesystem::path(out) / (std::string(screen) + ".png"), image, error);
        }
        shots.emplace_back(screen, std::move(image));
    }
    for (const auto& [name, image] : shots) {
        // Not blank: many colours, and no single colour covers most of the picture.
        std::map<uint32_t, int> counts;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            ++counts[uint32_t(image.rgba[i] >> 3) << 10 | uint32_t(image.rgba[i + 1] >> 3) << 5 |
                     (image.rgba[i + 2] >> 3)];
        int most = 0;
        for (const auto& [colour, n] : counts) most = std::max(most, n);
        EXPECT_GT(counts.size(), 300u) << name;
        EXPECT_LT(most, kW * kH / 2) << name;
    }
    for (size_t a = 0; a < shots.size(); ++a)
        for (size_t b = a + 1; b < shots.size(); ++b)
            EXPECT_GT(Differing(shots[a].second, shots[b].second), long(kW) * kH / 4)
                << shots[a].first << " and " << shots[b].first;
}

// The renderer knows no figure; the game's poser, which the window installs, makes the avatar hop
// for joy with its arms up on the menu. Without it the same frame shows the figure as authored.
TEST_F(WindowedRunnerTest, TheWindowDrawsTheFiguresInTheGamesPoses) {
    ScreenDirector director(runner->GetEngine());
    Steps(1);
    ASSERT_TRUE(director.Reach("menu").Ok());
    Animator* animator = PlayerManager::Instance()->characterObject.Get()->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    animator->Play("Excited");
    Steps(40);
    Image posed = runner->Capture(kW, kH);
    runner->Renderer().SetFigurePoser(nullptr);
    Image authored = runner->Capture(kW, kH);
    EXPECT_GT(Differing(posed, authored), 500) << "arms up and a hop, against arms down";
}

TEST_F(WindowedRunnerTest, AnUnknownScreenOrStageIsRefusedWithTheChoices) {
    ScreenDirector director(runner->GetEngine());
    auto screen = director.Reach("lobby");
    ASSERT_FALSE(screen.Ok());
    for (const std::string& name : ScreenDirector::ScreenNames())
        EXPECT_NE(screen.Message().find(name), std::string::npos)
            << name << " missing from: " << screen.Message();
    Steps(1);
    auto stage = director.UseOnlyStage("No Such Course");
    ASSERT_FALSE(stage.Ok());
    EXPECT_NE(stage.Message().find("WobblyHeights"), std::string::npos) << stage.Message();
    EXPECT_TRUE(director.UseOnlyStage("wobbly heights").Ok()) << "stage names match in any case and spacing";
}

// Each notice and card the director can show, from a fresh game, and what must be up then.
struct OverlayCase {
    const char* screen;
    bool withAds;
    std::function<bool(Sdk&)> up;
};

void PrintTo(const OverlayCase& row, std::ostream* out) {
    *out << row.screen << (row.withAds ? ", with ads" : "");
}

class WindowedOverlayTest : public WindowedRunnerTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(WindowedOverlayTest, TheDirectorReachesIt) {
    const OverlayCase& c = GetParam();
    Sdk& sdk = *app->GetEngine().GetSystem<Sdk>();
    OfflineAdConfig ads = sdk.OfflineAds().Config();
    ads.isFailingLoads = !c.withAds;
    // The menu asks for its banner in the first frame, before the director plays.
    ads.loadLatencySeconds = 0;
    sdk.OfflineAds().SetConfig(ads);
    ScreenDirector director(runner->GetEngine());
    Steps(1);
    ASSERT_TRUE(director.UseOnlyStage("WobblyHeights").Ok());
    auto reached = director.Reach(c.screen);
    ASSERT_TRUE(reached.Ok()) << reached.Message();
    EXPECT_TRUE(c.up(sdk));
    if (c.withAds) {
        EXPECT_FALSE(sdk.OfflineReview().IsPromptShown());
    }
}

template <class Panel>
bool PanelUp() {
    Panel* p = Panel::Existing();
    return p && p->IsActive();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowedOverlayTest,
    ::testing::Values(
        OverlayCase{"qualified", false,
                    [](Sdk&) { return PanelUp<QualifiedPanel>() && !PanelUp<ControlPanel>(); }},
        OverlayCase{"eliminated", false,
                    [](Sdk&) { return PanelUp<EliminatePanel>() && !PanelUp<QualifiedPanel>(); }},
        OverlayCase{"roundover", false, [](Sdk&) { return PanelUp<RoundOverPanel>(); }},
        OverlayCase{"language", false,
                    [](Sdk&) { return PanelUp<LanguagePanel>() && PanelUp<MainMenuPanel>(); }},
        OverlayCase{"review", false, [](Sdk& sdk) { return sdk.OfflineReview().IsPromptShown(); }},
        OverlayCase{"settings", false,
                    [](Sdk&) { return PanelUp<PausePanel>() && PanelUp<MainMenuPanel>(); }},
        OverlayCase{
            "banner", true,
            [](Sdk& sdk) { return sdk.OfflineAds().IsBannerVisible() && !sdk.OfflineAds().IsPresenting(); }},
        OverlayCase{"interstitial", true,
                    [](Sdk& sdk) { return sdk.OfflineAds().IsPresenting() && PanelUp<JoiningPanel>(); }},
        OverlayCase{"rewarded", true,
                    [](Sdk& sdk) { return sdk.OfflineAds().IsPresenting() && PanelUp<CostumePanel>(); }}),
    [](const ::testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace scramble::testing
