#include "app/GameInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "../platform/render/RenderTestWindow.h"
#include "PlayerOptions.h"
#include "app/GameApp.h"
#include "costumes/CostumePanel.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PausePanel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/gl/GlFrameTarget.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiRect.h"
#include "player/OrbitingCamera.h"
#include "player/PlayerManager.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// The windowed game without its window loop: the real game booted from the shipped content, drawn
// offscreen frame by frame, and played with synthetic pointer events aimed at what the last frame
// drew, as a player's fingers would.
class GameInterfaceTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kW = 1280, kH = 720;

    void SetUp() override {
        Log::SetEcho(false);
        ASSERT_TRUE(OpenTestWindow(window, 320, 180));
        std::string error;
        ASSERT_TRUE(renderer.Init(error)) << error;
        ASSERT_TRUE(target.Create(kW, kH));
        ASSERT_TRUE(ui.Init(renderer, error)) << error;
        app = std::make_unique<GameApp>(PlayerOptions(3, dir.Path()));
        auto booted = app->Boot();
        ASSERT_TRUE(booted.Ok()) << booted.Message();
        // Ads load at once and are not capped, so the test decides when they show.
        OfflineAdConfig ads;
        ads.loadLatencySeconds = 0;
        ads.interstitialCapSeconds = 0;
        ads.countdownSeconds = 2;
        Sdk::Current()->OfflineAds().SetConfig(ads);
        auto started = app->StartGame();
        ASSERT_TRUE(started.Ok()) << started.Message();
        Frames(2);
    }
    void TearDown() override { app.reset(); }

    Engine& engine() { return app->GetEngine(); }
    /// One frame of the game. The interface is laid out (drawn) only where a test aims at it, and
    /// the 3D view only for pictures: software rendering is slow, and the game does not need them.
    void Frame(bool layOut = false) {
        ui.BeforeFrame();
        engine().Frame(kFrame);
        ui.AfterFrame(engine().GetScene());
        if (layOut) DrawUi();
    }
    void DrawUi() {
        glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFramebuffer());
        ui.Draw(engine().GetScene(), {}, kW, kH, kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds / kFrame); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    Image Shot(const std::string& name) {
        renderer.Render(engine().GetScene(), kW, kH, target.DrawFramebuffer());
        ui.Draw(engine().GetScene(), renderer.WorldLabels(), kW, kH, kFrame);
        Image img = target.Read();
        if (const char* d = std::getenv("SCRAMBLE_SHOT_DIR")) {
            std::string error;
            PngFile::Write(std::filesystem::path(d) / (name + ".png"), img, error);
        }
        return img;
    }
    /// A tap on the button named `name` as the last frame drew it; false when it is not on screen.
    bool Tap(const std::string& name) {
        DrawUi();
        auto at = ui.Ui().FindButton(name);
        if (!at) return false;
        ui.HandlePointer({PointerEvent::kMouse, PointerEvent::Phase::Down, at->first, at->second});
        Frame(true);
        ui.HandlePointer({PointerEvent::kMouse, PointerEvent::Phase::Up, at->first, at->second});
        Frame(true);
        return true;
    }
    void PressBack() {
        Input::Current()->TapKey(Key::Escape);
        Frame();
        // The key is up again before the next press can count.
        Frame();
    }
    static size_t DistinctColours(const Image& img) {
        std::set<uint32_t> seen;
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            seen.insert(uint32_t(img.rgba[i] >> 3) << 10 | uint32_t(img.rgba[i + 1] >> 3) << 5 |
                        (img.rgba[i + 2] >> 3));
        return seen.size();
    }

    TempDir dir;
    GameWindow window;
    GlRenderer renderer;
    GlFrameTarget target;
    GameInterface ui;
    std::unique_ptr<GameApp> app;
};

TEST_F(GameInterfaceTest, APlayerTapsFromTheMenuThroughTheStoreIntoAStageAndPausesIt) {
    // Ads are switched off for this walk; their cards have a test of their own.
    Sdk::Current()->OfflineAds().SetConfig({0, true});
    ASSERT_TRUE(MainMenuPanel::Instance()->IsActive());
    Shot("menu");
    ASSERT_TRUE(Tap("PlayButton"));
    ASSERT_TRUE(CostumePanel::Instance()->IsActive());
    Shot("store");
    // The store covers the menu, which stays open beneath it: the menu's own buttons are gone.
    DrawUi();
    EXPECT_FALSE(ui.Ui().FindButton("CostumeButton"));
    // The back key belongs to the store there: it closes the store and pauses nothing.
    PressBack();
    EXPECT_FALSE(CostumePanel::Instance()->IsActive());
    EXPECT_FALSE(PausePanel::Instance()->IsActive());
    ASSERT_TRUE(Tap("PlayButton"));
    int before = CostumePanel::Instance()->index;
    ASSERT_TRUE(Tap("NextButton"));
    EXPECT_EQ(CostumePanel::Instance()->index, before + 1);
    Shot("store_next");
    ASSERT_TRUE(Tap("PlayButton"));
    ASSERT_TRUE(RunUntil([] { return JoiningPanel::Instance()->IsActive(); }, 1));
    EXPECT_FALSE(MainMenuPanel::Instance()->IsActive());
    RunUntil([] { return false; }, 2.5f);
    Shot("joining");
    ASSERT_TRUE(RunUntil([] { return LevelSelectPanel::Instance()->IsActive(); }, 60));
    Frames(2);
    Shot("announce");
    ASSERT_TRUE(RunUntil([] { return ControlPanel::Instance()->IsActive(); }, 10));
    Frames(30);
    Shot("countdown");
    RunUntil([] { return false; }, 4);
    // What the player sees: the round counter, the controls and a pause button.
    Image play = Shot("play");
    EXPECT_GT(DistinctColours(play), 300u);

    // A drag on the movement joystick steers; letting go centres it.
    float radius = 0;
    DrawUi();
    auto stick = ui.Ui().FindJoystick("MoveStick", &radius);
    ASSERT_TRUE(stick);
    Joystick* move = ControlPanel::Instance()->movementJoystick.Get();
    ui.HandlePointer({7, PointerEvent::Phase::Down, stick->first, stick->second});
    ui.HandlePointer({7, PointerEvent::Phase::Move, stick->first, stick->second - radius});
    Frame();
    EXPECT_GT(move->Vertical(), 0.9f);
    ui.HandlePointer({7, PointerEvent::Phase::Up, stick->first, stick->second - radius});
    Frame();
    EXPECT_EQ(move->Vertical(), 0);

    // The back key pauses: game time stands still until resume.
    ASSERT_TRUE(Tap("PauseButton"));
    ASSERT_TRUE(PausePanel::Instance()->IsActive());
    PressBack();
    ASSERT_FALSE(PausePanel::Instance()->IsActive()) << "the back key resumes";
    PressBack();
    ASSERT_TRUE(PausePanel::Instance()->IsActive()) << "and pauses again";
    EXPECT_EQ(engine().GetTime().timeScale, 0);
    EXPECT_EQ(PausePanel::Instance()->titleText->text, "PAUSED");
    Image paused = Shot("pause");
    EXPECT_NE(paused.rgba, play.rgba);
    ASSERT_TRUE(Tap("MusicDown"));
    EXPECT_NEAR(PausePanel::Instance()->Settings().musicVolume, 0.7f, 1e-4f);
    EXPECT_NEAR(ui.Audio().MusicVolume(), 0.7f, 1e-4f);
    ASSERT_TRUE(Tap("CameraUp"));
    EXPECT_NEAR(ControlPanel::Instance()->lookJoyStick->sensitivity, 1.25f, 1e-4f);
    // The inverted axes reach the camera, which every way of steering it goes through.
    ASSERT_TRUE(Tap("InvertYButton"));
    EXPECT_EQ(PausePanel::Instance()->invertYText->text, "ON");
    EXPECT_TRUE(PlayerManager::Instance()->orbitingCamera->invertVertical);
    EXPECT_FALSE(PlayerManager::Instance()->orbitingCamera->invertHorizontal);
    ASSERT_TRUE(Tap("ResumeButton"));
    EXPECT_FALSE(PausePanel::Instance()->IsActive());
    EXPECT_EQ(engine().GetTime().timeScale, 1);

    // F3 shows the frame-rate readout over the round, and hides it again.
    auto readout = [this] {
        const auto& texts = ui.Ui().DrawnTexts();
        return std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find(" FPS  slowest ") != std::string::npos;
        });
    };
    EXPECT_EQ(readout(), 0);
    Input::Current()->TapKey(Key::F3);
    Frames(2);
    EXPECT_TRUE(PausePanel::Instance()->Settings().showFrameRate);
    Shot("play_frame_rate");
    EXPECT_EQ(readout(), 1);
    Input::Current()->TapKey(Key::F3);
    Frames(2);
    DrawUi();
    EXPECT_EQ(readout(), 0);
}

// The front end leaves the 3D view undrawn only where the interface is sure to paint over every
// pixel of it: a flat, opaque, square-cornered fill over the whole screen, on a canvas that is drawn.
struct BackdropCase {
    const char* name;
    bool hidesWorld;
    std::function<void(Scene& scene, SceneObject& backdrop, ImageView& fill)> change;
};

class HidesWorldTest : public EngineFixture, public ::testing::WithParamInterface<BackdropCase> {};

TEST_P(HidesWorldTest, OnlyAWholeScreenOfOpaqueColourHidesTheWorld) {
    auto wholeScreen = [](SceneObject& object) {
        UiRect& rect = object.AddComponent<UiRect>();
        rect.anchorMin = {0, 0}, rect.anchorMax = {1, 1}, rect.size = {0, 0};
    };
    SceneObject& canvas = scene().CreateObject("Announcement");
    canvas.AddComponent<Canvas>().sortOrder = 10;
    wholeScreen(canvas);
    SceneObject& backdrop = scene().CreateObject("Backdrop", &canvas.transform);
    wholeScreen(backdrop);
    ImageView& fill = backdrop.AddComponent<ImageView>();
    fill.color = Color::Hex(0x3a86ff);
    GetParam().change(scene(), backdrop, fill);
    GameInterface ui;
    EXPECT_EQ(ui.HidesWorld(scene()), GetParam().hidesWorld);
}

INSTANTIATE_TEST_SUITE_P(
    Backdrops, HidesWorldTest,
    ::testing::Values(
        BackdropCase{"AWholeScreenOfOpaqueColour", true, [](Scene&, SceneObject&, ImageView&) {}},
        BackdropCase{"RoundedCorners", false,
                     [](Scene&, SceneObject&, ImageView& fill) { fill.cornerRadius = 20; }},
        BackdropCase{"SeeThrough", false, [](Scene&, SceneObject&, ImageView& fill) { fill.color.a = 0.9f; }},
        BackdropCase{"APicture", false,
                     [](Scene&, SceneObject&, ImageView& fill) { fill.sprite.id = "Stages/Fall-In-Hex"; }},
        BackdropCase{"PartlyFilled", false,
                     [](Scene&, SceneObject&, ImageView& fill) { fill.fillAmount = 0.5f; }},
        BackdropCase{"ShortOfTheScreen", false,
                     [](Scene&, SceneObject& backdrop, ImageView&) {
                         backdrop.GetComponent<UiRect>()->size = {-40, 0};
                     }},
        BackdropCase{"ShiftedOffTheScreen", false,
                     [](Scene&, SceneObject& backdrop, ImageView&) {
                         backdrop.GetComponent<UiRect>()->offset = {0, 30};
                     }},
        BackdropCase{"SwitchedOff", false,
                     [](Scene&, SceneObject& backdrop, ImageView&) { backdrop.SetActive(false); }},
        BackdropCase{"UnderACanvasThatHidesThoseBelow", false,
                     [](Scene& scene, SceneObject&, ImageView&) {
                         SceneObject& store = scene.CreateObject("Store");
                         Canvas& over = store.AddComponent<Canvas>();
                         over.sortOrder = 20;
                         over.hidesBelow = true;
                     }}),
    [](const ::testing::TestParamInfo<BackdropCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scramble::testing
