// What the renderer makes ahead of a course change. A new course is made, announced with its picture
// and first drawn on frames of their own; whatever the driver makes for the first time on those
// frames (a texture painted, a framebuffer allocated, a shader variant compiled by a software
// driver) shows as a hitch in an otherwise steady playback. So the renderer makes them at start-up:
// the colour cues' symbols that the courses' choice-telling surfaces carry, and the picture target
// with one throwaway picture drawn in every way a course picture is drawn.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/mesh/Mesh.h"
#include "platform/render/ColorCues.h"
#include "platform/render/gl/GlFrameTarget.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace scramble {

void GlRenderer::SetSafePalette(bool on) {
    bool changed = on != safePalette;
    safePalette = on;
    sprites.SetSafePalette(on);
    // The painted textures were dropped for painting anew: the symbols are made again here, while
    // the settings are open, rather than on the next course's first frame.
    if (changed) MakeCueSymbols();
}

void GlRenderer::MakeCueSymbols() {
    for (const ColorCue& cue : ColorCues()) sprites.Get(CueSymbolSprite(cue));
}

GlFrameTarget* GlRenderer::PictureTarget(int width, int height) {
    if (pictureTarget && pictureTarget->Width() == width && pictureTarget->Height() == height)
        return pictureTarget.get();
    pictureTarget = std::make_unique<GlFrameTarget>();
    if (pictureTarget->Create(width, height, 4)) return pictureTarget.get();
    pictureTarget.reset();
    return nullptr;
}

void GlRenderer::SkipFrame(Scene& scene, int width, int height) {
    // As Render would leave it: the pictures' choice of detail follows the frame's size.
    viewWidth = std::max(1, width);
    viewHeight = std::max(1, height);
    worldLabels.clear();
    if (figurePoser) figurePoser->FrameDrawn(scene.GetEngine().GetTime().time);
}

bool GlRenderer::WarmUp(int pictureWidth, int pictureHeight) {
    MakeCueSymbols();
    GLint framebuffer = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GlFrameTarget* target = PictureTarget(pictureWidth, pictureHeight);
    if (target) {
        // A plain part, a part with a colour's symbol and a two-sided sprite, lit and casting
        // shadows: the texture and culling states a course picture switches between. Each again far
        // beyond the shadow map's box, for the lit shader's variants without the lookup.
        const std::string symbol = CueSymbolSprite(ColorCues().front());
        struct Part {
            const char* mesh;
            GLuint texture;
            bool doubleSided;
            float kind;
            Vec3 position;
        };
        const Part parts[] = {{"box", 0, false, 0, {-1.5f, 0, 4}},
                              {"box", sprites.Get(symbol), false, 3, {0, 0, 4}},
                              {"quad", sprites.Get(symbol), true, 2, {1.5f, 0, 4}}};
        items.clear();
        for (float farther : {0.0f, 120.0f})
            for (const Part& part : parts) {
                Item item{};
                MeshPtr mesh = PrimitiveMeshes::Get(part.mesh);
                item.mesh = MeshFor(mesh);
                item.texture = part.texture;
                item.doubleSided = part.doubleSided;
                item.castShadows = !part.doubleSided;
                item.layer = 0;
                Vec3 position = part.position + Vec3{0, 0, farther};
                Mat4 world = Mat4::TRS(position, Quat::Identity(), {1, 1, 1});
                std::memcpy(item.data.model, world.m, sizeof(world.m));
                std::fill(std::begin(item.data.color), std::end(item.data.color), 1.0f);
                item.data.params[0] = 1, item.data.params[2] = part.kind;
                item.center = position;
                item.radius = 1;
                items.push_back(item);
            }
        float aspect = float(pictureWidth) / float(pictureHeight);
        CameraView view = MakeView({0, 1, -2}, Quat::Identity(), 50, 0.3f, 600, aspect);
        DrawShadowMap(view);
        BindOutput(target->DrawFramebuffer(), pictureWidth, pictureHeight);
        DrawView(view, true, true);
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        // The resolve, the read-back and the upload as a mipmapped sprite, as a picture goes.
        GLuint texture = SpriteTextures::Upload(target->Read());
        glDeleteTextures(1, &texture);
        items.clear();
        shadowReady = false;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return target != nullptr;
}

}  // namespace scramble
