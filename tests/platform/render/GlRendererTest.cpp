#include "platform/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "support/EngineFixture.h"
#include "RenderTestScene.h"
#include "RenderTestWindow.h"
#include "platform/render/gl/GlFrameTarget.h"
#include "platform/render/gl/PngFile.h"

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
            seen.insert(uint32_t(img.rgba[i] >> 3) << 10 | uint32_t(img.rgba[i + 1] >> 3) << 5 | (img.rgba[i + 2] >> 3));
        return seen.size();
    }

    static int Brightness(const Image& img, int x, int y) {
        const uint8_t* p = img.At(x, y);
        return p[0] + p[1] + p[2];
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
    Image soft = Shot("shadow_soft");
    sun->shadows = LightShadows::None;
    Image none = Shot("shadow_none");
    // A floor point under the slab, seen below it: find the darkest difference along a column.
    int darker = 0;
    for (int y = kH / 2; y < kH; ++y) darker = std::max(darker, Brightness(none, kW / 2, y) - Brightness(soft, kW / 2, y));
    EXPECT_GT(darker, 60);
}

TEST_F(GlRendererTest, ThingsBehindTheCameraAreCulledAndSameMeshesShareDrawCalls) {
    BuildTestCourse(scene(), 40);
    for (int i = 0; i < 30; ++i) AddShape(scene(), "box", {float(i), 1, -40}, {1, 1, 1}, 0xff0000);
    Shot("culling");
    const RenderStats& s = renderer.Stats();
    EXPECT_GE(s.meshesCulled, 30);
    EXPECT_LT(s.drawCalls * 4, s.meshesDrawn);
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

}  // namespace
}  // namespace scramble::testing
