/*
 * Drives the UI drawer over an offscreen GL target. Tests build canvases in a scene, draw a frame,
 * ask where a control ended up and aim pointer events there, then read component state, click
 * counters or pixels. FindButton and FindJoystick answer from the last frame drawn, so a change to
 * the scene has to be followed by Draw() before they reflect it. The later tests lay the offline
 * SDK's cards over the panels and check which of the two gets the presses.
 */
#include "platform/uidraw/UiDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "../render/RenderTestWindow.h"
#include "platform/render/gl/GlFrameTarget.h"
#include "platform/render/gl/SpriteTextures.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/UiComponents.h"
#include "platform/uidraw/SdkCards.h"
#include "support/EngineFixture.h"

namespace scramble::testing {
namespace {

// The drawer over a real GL context (offscreen), with panels built in code and pointer events
// aimed at what the last frame drew.
class UiDrawerTest : public EngineFixture {
protected:
    // Half of the 1920 x 1080 reference layout in both directions, so 300 layout units cover 150
    // pixels.
    static constexpr int kW = 960, kH = 540;

    void SetUp() override {
        EngineFixture::SetUp();
        // The window brings the GL context, so it is opened before the target and the drawer
        // create GL objects. Its own size does not matter to the tests, as Draw() renders into the
        // target.
        ASSERT_TRUE(OpenTestWindow(window, 320, 180));
        ASSERT_TRUE(target.Create(kW, kH));
        std::string error;
        ASSERT_TRUE(ui.Init(sprites, error)) << error;
    }

    // The canvas is stretched over its whole area by anchors from 0 to 1 with no offset or size. A
    // higher sortOrder lies on top, and a modal canvas keeps presses from those beneath it.
    SceneObject& MakeCanvas(const char* name, int sortOrder, bool modal = false) {
        SceneObject& o = scene().CreateObject(name);
        auto& c = o.AddComponent<Canvas>();
        c.sortOrder = sortOrder;
        c.isModal = modal;
        Place(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        return o;
    }
    // Anchors are fractions of the parent, while offset and size are in layout units. Layout y
    // grows upward, but pointer y grows downward.
    static void Place(SceneObject& o, Vec2 aMin, Vec2 aMax, Vec2 offset, Vec2 size) {
        auto& r = o.AddComponent<UiRect>();
        r.anchorMin = aMin, r.anchorMax = aMax, r.offset = offset, r.size = size;
    }
    // The object's name is both what FindButton looks up and what the caption shows. The callback
    // keeps the address of the counter, which must therefore outlive any click on the button.
    Button& MakeButton(SceneObject& canvas, const char* name, Vec2 offset, int* clicks) {
        SceneObject& o = scene().CreateObject(name, &canvas.transform);
        Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, {300, 150});
        auto& b = o.AddComponent<Button>();
        b.onClick = [clicks] { ++*clicks; };
        SceneObject& caption = scene().CreateObject("Caption", &o.transform);
        Place(caption, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        caption.AddComponent<TextLabel>().text = name;
        return b;
    }
    // Offsets count from the lower left corner, unlike those of MakeButton, which count from the
    // middle. An x of 1620 is 300 short of the 1920 layout width and so mirrors a stick at 300.
    Joystick& MakeStick(SceneObject& canvas, const char* name, Vec2 offset) {
        SceneObject& o = scene().CreateObject(name, &canvas.transform);
        Place(o, {0, 0}, {0, 0}, offset, {380, 380});
        return o.AddComponent<Joystick>();
    }
    void Draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, target.DrawFramebuffer());
        glClearColor(0.3f, 0.6f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.BeginFrame(kW, kH, kFrame);
        ui.DrawCanvases(scene());
        // Cards come after the canvases so that they lie on top of them. In tests that add no Sdk
        // system this step is skipped.
        if (Sdk* sdk = Sdk::Current()) SdkCards::Draw(ui, &sdk->OfflineAds(), &sdk->OfflineReview());
        ui.EndFrame();
    }
    // The id stands for one finger or the mouse, so a press and its moves and release must share
    // it; different ids are tracked side by side.
    void Press(int64_t id, float x, float y) { ui.HandlePointer({id, PointerEvent::Phase::Down, x, y}); }
    void Move(int64_t id, float x, float y) { ui.HandlePointer({id, PointerEvent::Phase::Move, x, y}); }
    void Release(int64_t id, float x, float y) { ui.HandlePointer({id, PointerEvent::Phase::Up, x, y}); }
    // Returns false without sending an event when the last frame had no such button to press.
    // Otherwise a frame is drawn between press and release, as in real play, and another
    // afterwards, so lookups that follow see the result of the click.
    bool Tap(const char* name) {
        auto at = ui.FindButton(name);
        if (!at) return false;
        Press(PointerEvent::kMouse, at->first, at->second);
        Draw();
        Release(PointerEvent::kMouse, at->first, at->second);
        Draw();
        return true;
    }

    // Members are destroyed in reverse order, so the window, declared first, outlasts the objects
    // that use its GL context, and the sprites outlast the drawer initialised with them.
    GameWindow window;
    GlFrameTarget target;
    SpriteTextures sprites;
    UiDrawer ui;
};

TEST_F(UiDrawerTest, AButtonClicksWhenAPressThatBeganOnItIsReleasedOnIt) {
    SceneObject& menu = MakeCanvas("Menu", 1);
    int clicks = 0;
    MakeButton(menu, "PlayButton", {0, 0}, &clicks);
    Draw();
    auto at = ui.FindButton("PlayButton");
    ASSERT_TRUE(at);
    Press(PointerEvent::kMouse, at->first, at->second);
    Draw();
    EXPECT_EQ(clicks, 0) << "nothing happens on the press itself";
    Release(PointerEvent::kMouse, at->first, at->second);
    EXPECT_EQ(clicks, 1);
    // A press slid off the button before letting go is a change of mind.
    Press(PointerEvent::kMouse, at->first, at->second);
    // The button covers about 150 x 75 pixels around the centre of the target, so (5, 5) is far
    // outside it.
    Move(PointerEvent::kMouse, 5, 5);
    Release(PointerEvent::kMouse, 5, 5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDrawerTest, InTheRoundControlsAButtonActsOnThePressAndAStickFollowsItsFinger) {
    SceneObject& controls = MakeCanvas("Controls", 4);
    Joystick& move = MakeStick(controls, "MoveStick", {300, 300});
    Joystick& look = MakeStick(controls, "LookStick", {1620, 300});
    int jumps = 0;
    MakeButton(controls, "JumpButton", {600, -300}, &jumps);
    // Drags that begin on no control are sent to this stick.
    ui.SetFreeDragTarget(&look);
    Draw();

    auto jump = ui.FindButton("JumpButton");
    ASSERT_TRUE(jump);
    Press(1, jump->first, jump->second);
    EXPECT_EQ(jumps, 1) << "a jump never waits for the finger to lift";

    // A second finger steers at the same time.
    float radius = 0;
    auto stick = ui.FindJoystick("MoveStick", &radius);
    ASSERT_TRUE(stick);
    Press(2, stick->first, stick->second);
    // One radius from the centre is exactly full tilt.
    Move(2, stick->first + radius, stick->second);
    EXPECT_NEAR(move.Horizontal(), 1, 1e-4f);
    EXPECT_TRUE(ui.IsDragging(&move));
    // Moving the pointer up lowers its y but raises the stick's, hence +1 for a negative change;
    // three radii are clamped to one.
    Move(2, stick->first, stick->second - 3 * radius);
    EXPECT_NEAR(move.Vertical(), 1, 1e-4f) << "pulled past the rim, the stick stays at full tilt";
    Release(2, stick->first, stick->second);
    EXPECT_EQ(move.RawInput().x, 0);
    EXPECT_EQ(move.RawInput().y, 0);
    // The press has already counted, so lifting the finger must not count again.
    Release(1, jump->first, jump->second);
    EXPECT_EQ(jumps, 1);

    // A press on empty space turns the camera.
    Press(3, kW / 2.0f, 40);
    Move(3, kW / 2.0f - 60, 40);
    EXPECT_LT(look.Horizontal(), -0.1f);
    Release(3, kW / 2.0f - 60, 40);
    EXPECT_EQ(look.Horizontal(), 0);
}

TEST_F(UiDrawerTest, WithoutTheControlsTheirCanvasIsNotDrawnAndTheOthersAre) {
    SceneObject& controls = MakeCanvas("Controls", 4);
    MakeStick(controls, "MoveStick", {300, 300});
    int presses = 0;
    MakeButton(controls, "JumpButton", {600, -300}, &presses);
    MakeButton(MakeCanvas("Menu", 1), "PlayButton", {0, 0}, &presses);
    // The flag takes effect when a frame is drawn, so each change of it is followed by Draw()
    // before the lookups.
    ui.showsControls = false;
    Draw();
    EXPECT_FALSE(ui.FindButton("JumpButton"));
    EXPECT_FALSE(ui.FindJoystick("MoveStick"));
    EXPECT_TRUE(ui.FindButton("PlayButton"));
    ui.showsControls = true;
    Draw();
    EXPECT_TRUE(ui.FindButton("JumpButton"));
}

// The on-screen controls come from pictures painted once; they must show the pixels their shapes
// would draw, in a multisampled frame (screenshots) as in a plain one: the joysticks with the knob at
// rest, on the move, held and back at rest, the jump button and its label at rest and pressed, the
// stick's disc.
class ControlsPictureTest : public UiDrawerTest, public ::testing::WithParamInterface<int> {
protected:
    // Draws the same scene either from the stored pictures or from the shapes and reads the pixels
    // back, so that two calls in a row differ in nothing but the method.
    Image DrawWith(bool cached) {
        ui.cachesControls = cached;
        Draw();
        return target.Read();
    }
};

TEST_P(ControlsPictureTest, PicturedControlsShowThePixelsTheirShapesDraw) {
    // Replaces the fixture's target with one that has the sample count under test.
    ASSERT_TRUE(target.Create(kW, kH, GetParam()));
    SceneObject& controls = MakeCanvas("Controls", 4);
    // Odd offsets fall on half pixels at a scale of 0.5: 301 becomes 150.5 and 299 becomes 149.5.
    // A picture placed on whole pixels alone would show up in the comparison.
    Joystick& move = MakeStick(controls, "MoveStick", {301, 299});
    auto& disc = move.Object().AddComponent<ImageView>();
    disc.color = Color{1, 1, 1, 0.33f};
    // Half of the stick's 380 units, which rounds the square into a circle.
    disc.cornerRadius = 190;
    MakeStick(controls, "LookStick", {1617, 303});
    int jumps = 0;
    MakeButton(controls, "JumpButton", {623, -281}, &jumps);
    // The numbers are the stick's input; the flags say whether a finger rests on the stick or on
    // the jump button while the pose is drawn.
    struct Pose {
        const char* name;
        float x, y;
        bool held, jumping;
    };
    const Pose poses[] = {{"at rest", 0, 0, false, false},
                          {"on the move", 0.43f, -0.71f, false, false},
                          {"held at the centre", 0, 0, true, false},
                          {"jumping", 0, 0, false, true},
                          {"back at rest", 0, 0, false, false}};
    for (const Pose& pose : poses) {
        // Before the first pose no frame has been drawn, so these may be empty; that pose presses
        // nothing and does not need them. Later poses find the controls where the previous one
        // drew them.
        auto at = ui.FindJoystick("MoveStick");
        auto jump = ui.FindButton("JumpButton");
        if (pose.held && at) Press(7, at->first, at->second);
        if (pose.jumping && jump) Press(8, jump->first, jump->second);
        // Set after the press, so that the pose's values are drawn whatever input the press itself
        // gave the stick.
        move.SetInput(pose.x, pose.y);
        // Both images are taken before the fingers lift, so the held or pressed look is in each of
        // them.
        Image drawn = DrawWith(false), pictured = DrawWith(true);
        if (pose.held && at) Release(7, at->first, at->second);
        if (pose.jumping && jump) Release(8, jump->first, jump->second);
        ASSERT_EQ(drawn.rgba.size(), pictured.rgba.size());
        int worst = 0, differing = 0;
        for (size_t i = 0; i < drawn.rgba.size(); ++i) {
            int d = std::abs(int(drawn.rgba[i]) - int(pictured.rgba[i]));
            worst = std::max(worst, d);
            // The count is there for the failure message; the largest single difference decides
            // the test.
            differing += d > 0;
        }
        // A level of rounding or two where the picture's layers were summed before blending; an
        // outlined label stacks ten of them. A face or label out of place differs by far more.
        EXPECT_LE(worst, 3) << pose.name << ", " << differing << " channels differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ControlsPictureTest, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param > 1 ? std::string("Multisampled")
                                                   : std::string("SingleSampled");
                         });

// The drawer keeps the scene's canvases between frames; every way a canvas comes or goes shows in
// the next frame drawn.
TEST_F(UiDrawerTest, ACanvasThatComesOrGoesBetweenFramesIsDrawnOrNotFromTheNextFrame) {
    int clicks = 0;
    MakeButton(MakeCanvas("Menu", 1), "PlayButton", {0, 0}, &clicks);
    Draw();
    SceneObject& shop = MakeCanvas("Shop", 2);
    MakeButton(shop, "BuyButton", {0, 300}, &clicks);
    Canvas& canvas = *shop.GetComponent<Canvas>();
    struct Change {
        const char* name;
        std::function<void()> apply;
        bool drawn;
    };
    // The rows run in order on the same canvas and each builds on the one before. A destroyed
    // canvas must vanish from the very next drawing, before Frame() ends its life; no row after
    // that touches shop or canvas again.
    const Change changes[] = {
        {"made", [] {}, true},
        {"deactivated", [&] { shop.SetActive(false); }, false},
        {"activated", [&] { shop.SetActive(true); }, true},
        {"disabled", [&] { canvas.SetEnabled(false); }, false},
        {"enabled", [&] { canvas.SetEnabled(true); }, true},
        {"destroyed", [&] { scene().Destroy(shop); }, false},
        {"gone at the end of the frame", [&] { Frame(); }, false},
    };
    for (const Change& change : changes) {
        change.apply();
        Draw();
        EXPECT_EQ(ui.FindButton("BuyButton").has_value(), change.drawn) << change.name;
        // The menu stays untouched throughout, so it must still be found after each change to the
        // shop.
        EXPECT_TRUE(ui.FindButton("PlayButton")) << change.name;
    }
}

TEST_F(UiDrawerTest, AModalCanvasTakesEveryPressFromTheCanvasesBeneath) {
    SceneObject& controls = MakeCanvas("Controls", 4);
    Joystick& look = MakeStick(controls, "LookStick", {1620, 300});
    int jumps = 0, resumes = 0;
    MakeButton(controls, "JumpButton", {0, 0}, &jumps);
    SceneObject& pause = MakeCanvas("Pause", 80, true);
    MakeButton(pause, "ResumeButton", {0, 300}, &resumes);
    ui.SetFreeDragTarget(&look);
    Draw();
    EXPECT_FALSE(ui.FindButton("JumpButton")) << "still drawn, but not pressable";
    // The press lands on the jump button's place in the middle of the screen, and the drag would
    // turn the look stick if either got past the pause canvas.
    Press(1, kW / 2.0f, kH / 2.0f);
    Move(1, kW / 2.0f - 100, kH / 2.0f);
    EXPECT_EQ(jumps, 0);
    EXPECT_EQ(look.Horizontal(), 0) << "no camera turn under the pause screen";
    Release(1, kW / 2.0f - 100, kH / 2.0f);
    ASSERT_TRUE(Tap("ResumeButton"));
    EXPECT_EQ(resumes, 1);
    pause.SetActive(false);
    Draw();
    EXPECT_TRUE(ui.FindButton("JumpButton"));
}

TEST_F(UiDrawerTest, LabelsScaleWithTheWindowAndShowTheirTextWithoutTags) {
    SceneObject& c = MakeCanvas("Joining", 1);
    SceneObject& text = scene().CreateObject("JoinText", &c.transform);
    Place(text, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 300});
    text.AddComponent<TextLabel>().text = "<size=60>12 / 30</size>\nJoining";
    Draw();
    // Two lines of one label count as a single text.
    ASSERT_EQ(ui.DrawnTexts().size(), 1u);
    EXPECT_EQ(ui.DrawnTexts()[0], "12 / 30\nJoining");
    EXPECT_FLOAT_EQ(ui.Scale(), float(kH) / 1080.0f);
    // A phone held upright: the reference layout shrinks to the width.
    ui.BeginFrame(540, 1170, kFrame);
    // The smaller ratio wins: 540 / 1920 is about 0.28, while 1170 / 1080 is about 1.08.
    EXPECT_FLOAT_EQ(ui.Scale(), 540.0f / 1920.0f);
    ui.EndFrame();
}

class SdkCardsTest : public UiDrawerTest {
protected:
    // The system is added after the base set-up because it needs the engine made there. Ads load
    // with no latency and count down for one second, which keeps the tests short.
    void SetUp() override {
        UiDrawerTest::SetUp();
        Sdk::Settings settings;
        settings.ads.loadLatencySeconds = 0;
        settings.ads.countdownSeconds = 1;
        settings.ads.interstitialCapSeconds = 0;
        sdk = &engine->AddSystem(std::make_unique<Sdk>(*engine, settings));
    }
    // Owned by the engine; this is a plain pointer for the tests to reach it.
    Sdk* sdk = nullptr;
};

TEST_F(SdkCardsTest, AnInterstitialIsACardWithACountDownThenACloseButtonAndBlocksThePanels) {
    SceneObject& menu = MakeCanvas("Menu", 1);
    int clicks = 0;
    MakeButton(menu, "PlayButton", {0, 0}, &clicks);
    auto ad = sdk->Ads().CreateInterstitial("unit");
    ad->LoadAd({});
    Frame();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    Frame();
    ASSERT_TRUE(sdk->OfflineAds().IsPresenting());
    Draw();
    EXPECT_FALSE(ui.FindButton(SdkCards::kCloseAd)) << "no close button during the count-down";
    EXPECT_TRUE(ui.IsModal());
    // Presses under the card reach nothing.
    Press(PointerEvent::kMouse, kW / 2.0f, kH / 2.0f);
    Release(PointerEvent::kMouse, kW / 2.0f, kH / 2.0f);
    EXPECT_EQ(clicks, 0);
    // 1.1 s outlasts the one-second count-down, and the frame drawn next is the first in which the
    // close button can be found.
    Simulate(1.1f);
    Draw();
    ASSERT_TRUE(Tap(SdkCards::kCloseAd));
    EXPECT_FALSE(sdk->OfflineAds().IsPresenting());
    Draw();
    EXPECT_FALSE(ui.IsModal());
    EXPECT_TRUE(Tap("PlayButton"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdkCardsTest, TheBannerIsAStripAtTheBottomLeftThatTakesItsOwnPresses) {
    SceneObject& menu = MakeCanvas("Menu", 1);
    int clicks = 0;
    // A button right where the banner sits.
    MakeButton(menu, "CostumeButton", {-810, -480}, &clicks);
    auto banner = sdk->Ads().CreateBanner("unit", AdSize::Banner(), AdPosition::BottomLeft);
    bool closed = false;
    banner->onAdClosed = [&] { closed = true; };
    banner->LoadAd({});
    Frame();
    ASSERT_TRUE(sdk->OfflineAds().IsBannerVisible());
    Draw();
    auto at = ui.FindButton(SdkCards::kBanner);
    ASSERT_TRUE(at);
    // In pixels the costume button's centre is near (75, 510), from 480 - 405 and 270 + 240. The
    // banner must be in the same left half and below 459, which is 0.85 of the height.
    EXPECT_LT(at->first, kW / 2.0f);
    EXPECT_GT(at->second, kH * 0.85f);
    ASSERT_TRUE(Tap(SdkCards::kBanner));
    Frame();
    EXPECT_TRUE(closed) << "following the banner and coming back closes it";
    // The costume button lies under the banner, so a count of zero shows that the tap stopped at
    // the banner.
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace scramble::testing
