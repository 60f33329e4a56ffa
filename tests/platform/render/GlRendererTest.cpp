#include "platform/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "RenderTestScene.h"
#include "RenderTestWindow.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/gl/GlFrameTarget.h"
#include "platform/render/gl/PngFile.h"
#include "support/EngineFixture.h"

namespace scramble::testing {
namespace {

class GlRendererTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(OpenTestWindow(window));
        std::string error;
        ASSERT_TRUE(renderer.Init(error)) << error;
        ASSERT_TRUE(target.Create(kW, kH));
    }

    Image Shot(const char* name) {
        renderer.Render(scene(), kW, kH, target.DrawFramebuffer());
        Image img = target.Read();
        // Set SCRAMBLE_SHOT_DIR to keep the pictures for a look by eye.
        if (const char* dir = std::getenv("SCRAMBLE_SHOT_DIR")) {
            std::string error;
            PngFile::Write(std::filesystem::path(dir) / (std::string(name) + ".png"), img, error);
        }
        return img;
    }

    static size_t DistinctColours(const Image& img) {
        std::set<uint32_t> seen;
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            seen.insert(uint32_t(img.rgba[i] >> 3) << 10 | uint32_t(img.rgba[i + 1] >> 3) << 5 |
                        (img.rgba[i + 2] >> 3));
        return seen.size();
    }

    static int Brightness(const Image& img, int x, int y) {
        const uint8_t* p = img.At(x, y);
        return p[0] + p[1] + p[2];
    }

    /// How much darker soft shadows make the frame than none, at the most down its middle column:
    /// a floor point under something, seen below it.
    int ShadowDarkening(Light& sun, const std::string& name) {
        sun.shadows = LightShadows::Soft;
        Image soft = Shot((name + "_soft").c_str());
        sun.shadows = LightShadows::None;
        Image none = Shot((name + "_none").c_str());
        int darker = 0;
        for (int y = kH / 2; y < kH; ++y)
            darker = std::max(darker, Brightness(none, kW / 2, y) - Brightness(soft, kW / 2, y));
        return darker;
    }

    static constexpr int kW = 960, kH = 540;
    GameWindow window;
    GlRenderer renderer;
    GlFrameTarget target;
};

TEST_F(GlRendererTest, ACourseRendersWithManyShadesAndTheSkyAbove) {
    BuildTestCourse(scene());
    Image img = Shot("course");
    EXPECT_GT(DistinctColours(img), 200u);
    const uint8_t* sky = img.At(kW / 2, 2);
    EXPECT_GT(sky[2], sky[0]) << "the top of the view is sky blue";
    const uint8_t* ground = img.At(kW / 2, kH - 3);
    EXPECT_GT(ground[1], ground[2]) << "the floor in front is green";
}

TEST_F(GlRendererTest, TheSkyIsAGradientWithTheSunsShadowsOnOrOff) {
    BuildTestCourse(scene());
    Camera* camera = scene().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    const Color clear = camera->clearColor;
    Light* sun = scene().FindObjectOfType<Light>();
    for (LightShadows shadows : {LightShadows::Soft, LightShadows::None}) {
        sun->shadows = shadows;
        const char* name = shadows == LightShadows::Soft ? "sky_soft" : "sky_none";
        Image img = Shot(name);
        // The shadow pass once left culling on, which threw the sky's triangle away: the view's top
        // was the bare clear colour.
        const uint8_t* top = img.At(kW / 2, 2);
        int offClear = std::abs(top[0] - int(clear.r * 255 + 0.5f)) +
                       std::abs(top[1] - int(clear.g * 255 + 0.5f)) +
                       std::abs(top[2] - int(clear.b * 255 + 0.5f));
        EXPECT_GT(offClear, 6) << name << ": the top of the view is the sky's zenith";
    }
}

TEST_F(GlRendererTest, ARendererSwitchedOffIsNotDrawn) {
    BuildTestCourse(scene());
    Image before = Shot("with_sphere");
    MeshRenderer* sphere = nullptr;
    for (MeshRenderer* r : scene().FindObjectsOfType<MeshRenderer>())
        if (r->Object().name == "sphere" && r->Object().transform.Parent() == nullptr) sphere = r;
    ASSERT_NE(sphere, nullptr);
    sphere->SetEnabled(false);
    Image after = Shot("without_sphere");
    EXPECT_NE(before.rgba, after.rgba);
    EXPECT_LT(renderer.Stats().meshesDrawn + renderer.Stats().meshesCulled,
              scene().FindObjectsOfType<MeshRenderer>(true).size() + 1);
}

TEST_F(GlRendererTest, SoftShadowsDarkenTheFloorAndShadowsNoneDoNot) {
    BuildTestCourse(scene(), 0);
    // A wide slab above the floor in front of the camera, lit from straight above.
    AddShape(scene(), "box", {0, 2.5f, 4}, {4, 0.3f, 4}, 0xffffff);
    Light* sun = scene().FindObjectOfType<Light>();
    sun->GetTransform().SetEulerAngles({90, 0, 0});
    EXPECT_GT(ShadowDarkening(*sun, "shadow"), 60);
}

TEST_F(GlRendererTest, AShadowFallsOnAFloorWhoseMiddleLiesFarBeyondTheShadowMap) {
    // Parts wholly outside the shadow map's box are drawn without its lookup: a floor running far
    // down the course, its middle outside the box, must still take the slab's shadow near the camera.
    SceneObject& sun = scene().CreateObject("Directional Light");
    sun.transform.SetEulerAngles({90, 0, 0});
    Light& light = sun.AddComponent<Light>();
    AddShape(scene(), "box", {0, -0.5f, 150}, {16, 1, 320}, 0x7ae582);
    AddShape(scene(), "box", {0, 2.5f, 4}, {4, 0.3f, 4}, 0xffffff);
    SceneObject& cam = scene().CreateObject("Main Camera");
    cam.transform.SetPosition({0, 3.5f, -7});
    cam.transform.SetEulerAngles({18, 0, 0});
    cam.AddComponent<Camera>().isMain = true;
    EXPECT_GT(ShadowDarkening(light, "long_floor"), 60);
}

TEST_F(GlRendererTest, ThingsBehindTheCameraAreCulledAndSameMeshesShareDrawCalls) {
    BuildTestCourse(scene(), 40);
    for (int i = 0; i < 30; ++i) AddShape(scene(), "box", {float(i), 1, -40}, {1, 1, 1}, 0xff0000);
    Shot("culling");
    const RenderStats& s = renderer.Stats();
    EXPECT_GE(s.meshesCulled, 30);
    // Each level of detail of a round mesh is a call of its own.
    EXPECT_LT(s.drawCalls * 3, s.meshesDrawn);
}

TEST_F(GlRendererTest, TheWorldIsNotMirrored) {
    BuildTestCourse(scene(), 0);
    // A red box to the right (+x) of the camera's view and a blue one to the left.
    AddShape(scene(), "box", {3, 1, 2}, {1.5f, 1.5f, 1.5f}, 0xff0000);
    AddShape(scene(), "box", {-3, 1, 2}, {1.5f, 1.5f, 1.5f}, 0x0000ff);
    Image img = Shot("handedness");
    auto redness = [&](int x0, int x1) {
        long sum = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = x0; x < x1; ++x) sum += int(img.At(x, y)[0]) - int(img.At(x, y)[2]);
        return sum;
    };
    EXPECT_GT(redness(kW / 2, kW), redness(0, kW / 2));
}

// A poser standing in for the game's: it turns every child of a figure a quarter turn about z and
// lifts the body, and notes what it was asked.
class QuarterTurnPoser : public FigurePoser {
public:
    bool Pose(const FigureToPose& figure, FigurePose& pose) override {
        posed.push_back(&figure.root);
        pose.bodyPosition = {0, 0.5f, 0};
        for (Transform* child : figure.root.transform.Children())
            pose.Turn(child->Object(), Quat::Euler(0, 0, 90));
        return true;
    }
    void FrameDrawn(double) override { ++frames; }
    std::vector<const SceneObject*> posed;
    int frames = 0;
};

TEST_F(GlRendererTest, AFigureIsPosedThroughTheGamesHookWhileItsTransformsStayAsAuthored) {
    BuildTestCourse(scene(), 0);
    // A figure: a root carrying an animator, with an upright arm; and a lookalike without animator.
    SceneObject& figure = scene().CreateObject("Figure");
    figure.transform.SetPosition({-1.5f, 0.5f, 2});
    figure.AddComponent<Animator>();
    SceneObject& arm = AddShape(scene(), "box", {0, 1, 0}, {0.3f, 2, 0.3f}, 0xff0000, &figure.transform);
    SceneObject& statue = scene().CreateObject("Statue");
    statue.transform.SetPosition({1.5f, 0.5f, 2});
    AddShape(scene(), "box", {0, 1, 0}, {0.3f, 2, 0.3f}, 0x0000ff, &statue.transform);
    Image authored = Shot("figure_authored");

    QuarterTurnPoser poser;
    renderer.SetFigurePoser(&poser);
    Image posed = Shot("figure_posed");
    EXPECT_NE(authored.rgba, posed.rgba) << "the figure is drawn in its pose";
    ASSERT_EQ(poser.posed.size(), 1u) << "only the root carrying an animator is asked";
    EXPECT_EQ(poser.posed[0], &figure);
    EXPECT_EQ(poser.frames, 1);
    EXPECT_EQ(arm.transform.LocalRotation(), Quat::Identity()) << "the scene is left alone";
    // The arm, turned a quarter about its own centre, lies across the view instead of standing.
    auto redSpan = [&](const Image& img) {
        int x0 = kW, x1 = -1, y0 = kH, y1 = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (img.At(x, y)[0] > 160 && img.At(x, y)[1] < 80 && img.At(x, y)[2] < 80)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        return std::pair{x1 - x0, y1 - y0};
    };
    auto [standingWide, standingHigh] = redSpan(authored);
    auto [lyingWide, lyingHigh] = redSpan(posed);
    EXPECT_GT(standingHigh, 2 * standingWide);
    EXPECT_GT(lyingWide, 2 * lyingHigh);

    figure.GetComponent<Animator>()->SetEnabled(false);
    EXPECT_EQ(Shot("figure_animator_off").rgba, authored.rgba) << "a switched-off animator poses nothing";
}

TEST_F(GlRendererTest, ACameraDrawsTheLayersItNamesAndOneWithNothingOnItsLayersIsSkipped) {
    SceneObject& main = BuildTestCourse(scene(), 0);
    main.GetComponent<Camera>()->cullingLayers = {"Default"};
    Image world = Shot("layers_world");
    SceneObject& shown = AddShape(scene(), "box", {0, 1.5f, 2}, {1.5f, 1.5f, 1.5f}, 0xff00ff);
    shown.layer = scene().LayerIndex("Select");
    EXPECT_EQ(Shot("layers_unseen").rgba, world.rgba) << "the main camera leaves the other layer out";

    SceneObject& preview = scene().CreateObject("Preview");
    preview.transform.SetPosition(main.transform.Position());
    preview.transform.SetRotation(main.transform.Rotation());
    Camera& previewCamera = preview.AddComponent<Camera>();
    previewCamera.cullingLayers = {"Select"};
    previewCamera.depth = 5;
    Image withPreview = Shot("layers_preview");
    EXPECT_NE(withPreview.rgba, world.rgba) << "a camera that names the layer draws it";

    // A camera before the world's, on a layer that holds nothing: were it drawn, its clear colour
    // would tint the sky.
    SceneObject& empty = scene().CreateObject("Nothing to see");
    Camera& emptyCamera = empty.AddComponent<Camera>();
    emptyCamera.cullingLayers = {"Overlay"};
    emptyCamera.depth = -1;
    emptyCamera.clearColor = Color::Hex(0xff0000);
    EXPECT_EQ(Shot("layers_empty_camera").rgba, withPreview.rgba);
}

// The start-up warm-up draws a throwaway picture into the target that course pictures then reuse:
// it must leave the target and the renderer as a picture finds them cold.
TEST_F(GlRendererTest, ACoursePictureIsTheSameWhetherTheRendererWarmedUpFirstOrNot) {
    BuildTestCourse(scene(), 8);
    SceneObject& course = scene().CreateObject("Course");
    AddShape(scene(), "box", {0, -0.5f, 8}, {12, 1, 20}, 0x7ae582, &course.transform);
    auto cued = std::make_shared<Material>();
    cued->color = Color::Hex(0xef233c);
    cued->cue = FindColorCue("red");
    AddShape(scene(), "box", {-2, 1, 6}, {3, 2, 0.5f}, 0, &course.transform)
        .GetComponent<MeshRenderer>()
        ->sharedMaterial = MaterialRef{cued};
    AddShape(scene(), "sphere", {2, 1, 6}, {2, 2, 2}, 0xff8c42, &course.transform);
    course.SetActive(false);
    constexpr int w = 384, h = 216;
    auto picture = [](GlRenderer& r, const std::string& id) {
        Image img(w, h);
        glBindTexture(GL_TEXTURE_2D, r.Sprites().Get(id));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        return img;
    };
    ASSERT_TRUE(renderer.PhotographSubtree(scene(), course, "Test/Cold", w, h));
    GlRenderer warm;
    std::string error;
    ASSERT_TRUE(warm.Init(error)) << error;
    ASSERT_TRUE(warm.WarmUp(w, h));
    ASSERT_TRUE(warm.PhotographSubtree(scene(), course, "Test/Warm", w, h));
    Image cold = picture(renderer, "Test/Cold"), warmed = picture(warm, "Test/Warm");
    EXPECT_GT(DistinctColours(cold), 40u) << "the hidden course is in the picture";
    EXPECT_EQ(cold.rgba, warmed.rgba);
    // Taken again, into the same target, it is the same picture once more.
    ASSERT_TRUE(warm.PhotographSubtree(scene(), course, "Test/Again", w, h));
    EXPECT_EQ(picture(warm, "Test/Again").rgba, cold.rgba);
}

// Two walls side by side filling the view: the left one red with the colour's cue, the right one the
// same red without it.
class CuedWallsTest : public GlRendererTest {
protected:
    void SetUp() override {
        GlRendererTest::SetUp();
        if (HasFatalFailure()) return;
        scene().CreateObject("Directional Light").AddComponent<Light>();
        auto cued = std::make_shared<Material>();
        cued->color = Color::Hex(0xef233c);
        cued->cue = FindColorCue("red");
        AddShape(scene(), "box", {-3.1f, 3, 0}, {5.8f, 6, 0.5f}, 0)
            .GetComponent<MeshRenderer>()
            ->sharedMaterial = MaterialRef{cued};
        AddShape(scene(), "box", {3.1f, 3, 0}, {5.8f, 6, 0.5f}, 0xef233c);
        SceneObject& cam = scene().CreateObject("Main Camera");
        cam.transform.SetPosition({0, 3, -6});
        cam.AddComponent<Camera>().isMain = true;
    }

    struct Wall {
        double r = 0, g = 0, b = 0;
        /// Share of near-white pixels.
        double white = 0;
    };
    // The middle of the left (or right) half of the picture.
    static Wall Measure(const Image& img, bool left) {
        Wall w;
        int n = 0, whites = 0;
        int x0 = left ? kW / 20 : kW / 2 + kW / 20, x1 = left ? kW / 2 - kW / 20 : kW - kW / 20;
        for (int y = kH / 6; y < kH * 5 / 6; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const uint8_t* p = img.At(x, y);
                w.r += p[0], w.g += p[1], w.b += p[2];
                whites += p[0] > 215 && p[1] > 215 && p[2] > 215;
            }
        w.r /= n, w.g /= n, w.b /= n, w.white = double(whites) / n;
        return w;
    }
};

TEST_F(CuedWallsTest, ACuedColourCarriesItsSymbolAndTakesItsSafeStandInOnlyWithTheSafePalette) {
    Image game = Shot("cue_game_palette");
    Wall cued = Measure(game, true), plain = Measure(game, false);
    EXPECT_GT(cued.white, 0.05) << "white symbols over the cued wall";
    EXPECT_LT(plain.white, 0.005) << "the plain wall keeps its colour whole";

    renderer.SetSafePalette(true);
    Image safe = Shot("cue_safe_palette");
    Wall cuedSafe = Measure(safe, true), plainSafe = Measure(safe, false);
    EXPECT_GT(cuedSafe.white, 0.05);
    // The game's red (#ef233c) gives way to vermillion (#d55e00): more green, no blue.
    EXPECT_GT(cuedSafe.g, cued.g + 15);
    EXPECT_LT(cuedSafe.b, cued.b - 15);
    EXPECT_NEAR(plainSafe.r, plain.r, 1);
    EXPECT_NEAR(plainSafe.g, plain.g, 1);
    EXPECT_NEAR(plainSafe.b, plain.b, 1);
}

TEST_F(CuedWallsTest, AFaceWhoseSizeLiesOnTheSymbolCountsRoundingEdgeShowsOneWholeGridOfSymbols) {
    // 3.6, 6 and 8.4 wide are one and a half, two and a half and three and a half symbol spacings:
    // the face must round to one count everywhere, so that it looks like a face a hair narrower or
    // wider, not like two grids fighting. Seen from an angle, as a runner sees a gate ahead.
    MeshRenderer* cued = nullptr;
    for (MeshRenderer* r : scene().FindObjectsOfType<MeshRenderer>())
        if (r->sharedMaterial.Get()->cue) cued = r;
    ASSERT_NE(cued, nullptr);
    Camera* camera = scene().FindObjectOfType<Camera>();
    camera->GetTransform().SetPosition({-4, 2.5f, -9});
    camera->GetTransform().SetEulerAngles({-8, 18, 0});
    auto whites = [&](Vec3 size) {
        cued->Object().transform.SetLocalScale(size);
        Image img = Shot("cue_rounding_edge");
        std::vector<bool> out;
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            out.push_back(img.rgba[i] > 215 && img.rgba[i + 1] > 215 && img.rgba[i + 2] > 215);
        return out;
    };
    auto differing = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    const Vec3 hair{0.004f, 0, 0};
    for (Vec3 edge : {Vec3{3.6f, 14, 0.8f}, Vec3{6.0f, 14, 0.8f}, Vec3{8.4f, 14, 0.8f}}) {
        // Rounded either way, the face looks like one a hair narrower or one a hair wider.
        std::vector<bool> onEdge = whites(edge), narrower = whites(edge - hair), wider = whites(edge + hair);
        EXPECT_LT(std::min(differing(onEdge, narrower), differing(onEdge, wider)), kW * kH / 200)
            << edge.x << " x " << edge.y;
    }
}

}  // namespace
}  // namespace scramble::testing
