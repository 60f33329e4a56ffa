#pragma once
// The OpenGL 3.3 core renderer of the windowed game.
//
// One frame: gather what the scene shows (a walk of the active hierarchy that builds world
// matrices once per object) -> per camera, in ascending depth: cull by layer and view frustum, batch
// by mesh and texture, draw instanced -> a soft shadow map from the directional light for the first
// camera -> sky gradient behind everything. Renderers that are switched off, and objects that are
// inactive, are skipped; world-space text labels are projected for the interface to draw.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/FigurePoser.h"
#include "platform/render/gl/DrawOrder.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/Mat4.h"
#include "platform/render/gl/SpriteTextures.h"

namespace scramble {

class GlFrameTarget;
class Scene;
class SceneObject;
class TextLabel;

/// A text label that lives in the world (a board's count-down), placed on screen this frame.
struct WorldLabel {
    TextLabel* label;
    /// Pixels from the top-left corner.
    float x, y;
    /// Size factor for the label's font size: 1 at 10 world units away on a 1080-pixel-high view.
    float scale;
};

/// What the last frame cost, for benchmarks and the debug overlay.
struct RenderStats {
    int objectsVisited = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int drawCalls = 0;
    int shadowCasters = 0;
    /// Triangles sent to the driver, both passes.
    long triangles = 0;
    /// Milliseconds the renderer's own code took (gathering, culling, batching), without the time
    /// spent inside the driver's calls.
    double ownMs = 0;
};

/// Where a view looks from, for pictures drawn apart from the scene's cameras.
struct ViewPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 50;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders and makes the shadow map; false with `error` on a driver failure.
    /// [Limit: an OpenGL 3.3 core context is current]
    bool Init(std::string& error);

    /// Draws every active camera of `scene` into framebuffer `target` of `width` x `height` pixels.
    void Render(Scene& scene, int width, int height, GLuint target = 0);
    /// Draws `root` and its descendants (even while `root` itself is hidden) from `pose` into
    /// `target`, with the scene's light set-up: used for pictures of a course.
    void RenderSubtree(Scene& scene, SceneObject& root, const ViewPose& pose, int width, int height,
                       GLuint target);
    /// A pose that frames `root` from behind and above, looking along +z.
    ViewPose OverviewPose(Scene& scene, SceneObject& root, float aspect);
    /// Photographs `root` from its overview pose into a picture of `width` x `height` pixels that the
    /// sprite textures show as `spriteId` from now on. The framebuffer and viewport bound before stay
    /// bound. False when the driver refuses an offscreen target.
    bool PhotographSubtree(Scene& scene, SceneObject& root, const std::string& spriteId, int width,
                           int height);
    /// A frame of `width` x `height` pixels whose 3D view the interface covers whole: nothing is
    /// drawn, and what the frame leaves behind (the pictures' choice of detail, the figures' frame
    /// count) is as after Render.
    void SkipFrame(Scene& scene, int width, int height);
    /// Makes ahead what a course's first frames would otherwise make on the spot: the textures of the
    /// colour cues' symbols, and the offscreen target of course pictures of `width` x `height` pixels,
    /// with a throwaway picture drawn into it so that the driver's first use of it (software drivers
    /// compile shader variants for a multisampled target and its resolve then) is paid here. False
    /// when the driver refuses the target; pictures then make their own when they are taken.
    bool WarmUp(int pictureWidth, int pictureHeight);
    /// Makes framebuffer `target` (0: the window's) of `width` x `height` pixels the one drawn into.
    static void BindOutput(GLuint target, int width, int height);

    /// The game's hook that poses figures (objects carrying an enabled Animator) while drawing;
    /// nullptr draws them as authored. [Limit: outlives the renderer or is replaced first]
    void SetFigurePoser(FigurePoser* poser) { figurePoser = poser; }

    /// While set, the scene's main camera draws from this position and rotation instead of its own
    /// (its field of view stays): a view that follows someone else without moving the game's
    /// camera, which the player's controls are relative to.
    std::optional<ViewPose> mainViewOverride;

    /// Shadow filtering on or off regardless of the light's mode (lower-end machines).
    void SetShadowsAllowed(bool allowed) { shadowsAllowed = allowed; }
    /// Draws every colour that tells a choice (materials with a cue, colour swatches) in the
    /// colour-blind-safe palette instead of the game's own colours.
    void SetSafePalette(bool on);
    bool IsSafePalette() const { return safePalette; }
    const RenderStats& Stats() const { return stats; }
    const std::vector<WorldLabel>& WorldLabels() const { return worldLabels; }
    SpriteTextures& Sprites() { return sprites; }
    /// GL_RENDERER and GL_VERSION of the context.
    static std::string RendererString();

    /// Side of the square shadow map in texels.
    static constexpr int kShadowSize = 1024;

private:
    struct Item {
        GlMesh* mesh;
        /// A coarser version for far or small instances and the shadow map, or nullptr.
        GlMesh* coarse;
        /// The coarsest version, for round parts a few pixels across, or nullptr.
        GlMesh* tiny;
        GLuint texture;
        bool doubleSided;
        bool castShadows;
        int layer;
        Vec3 center;
        float radius;
        GlInstance data;
    };
    struct CameraView {
        Mat4 view, proj, viewProj;
        Vec3 position, forward, right, up;
        float tanHalfFov, aspect;
        uint32_t layerMask;
        Color clear;
        int depth;
    };
    struct LightSetup {
        Vec3 direction{0.3f, -0.85f, 0.4f};
        Color color = Color::White();
        float intensity = 1;
        bool shadows = true;
    };

    void Gather(Scene& scene, SceneObject* root, bool includeRootInactive);
    void GatherAll(Scene& scene, SceneObject* root, bool includeRootInactive);
    /// `pose` is the pose of the figure whose root's direct child `object` is, if any.
    void GatherNode(SceneObject& object, const Mat4& parentWorld, Scene& scene, bool force,
                    const FigurePose* pose = nullptr);
    void GatherCameras(SceneObject& object);
    GlMesh* MeshFor(const std::shared_ptr<const struct Mesh>& mesh);
    GlMesh* CoarseFor(const std::shared_ptr<const struct Mesh>& mesh, GlMesh::Detail detail);
    CameraView MakeView(const Vec3& pos, const Quat& rot, float fov, float nearZ, float farZ,
                        float aspect) const;
    void DrawShadowMap(const CameraView& view);
    void DrawSky(const CameraView& view, const Color& horizon);
    /// Draws what `viewProj` sees of the gathered items, nearest along `toward` first.
    /// `receiveShadows`: the view's lit pixels look up the shadow map (drawn for this view).
    void DrawItems(const CameraView& view, bool shadowPass, const Mat4& viewProj, const Vec3& toward,
                   bool receiveShadows);
    void DrawView(const CameraView& view, bool withSky, bool drawShadows);
    /// The layers a camera draws: those it names, every layer when it names none.
    static uint32_t LayerMask(Scene& scene, const std::vector<std::string>& layers);

    /// The lit shader's variants, by these bits: plain (no pictures, symbols or fading), and with the
    /// shadow map's lookup. A software rasteriser pays for every line of a shader on every pixel, so
    /// what a draw does not need is compiled out rather than branched around.
    static constexpr uint8_t kPlainVariant = 1, kShadowedVariant = 2, kLitVariants = 4;
    GlShader litShaders[kLitVariants];
    GlShader depthShader, skyShader;
    GLuint emptyVao = 0, instanceBuffer = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    Mat4 lightViewProj;
    float shadowTexelsPerUnit = 32;
    bool shadowReady = false, shadowsAllowed = true, safePalette = false;
    SpriteTextures sprites;
    /// Where course pictures are drawn: made once, as course changes must not wait for the driver.
    std::unique_ptr<GlFrameTarget> pictureTarget;
    /// The picture target at `width` x `height` (made or remade), or nullptr when the driver refuses.
    GlFrameTarget* PictureTarget(int width, int height);
    void MakeCueSymbols();
    std::map<const Mesh*, std::pair<std::shared_ptr<const Mesh>, std::unique_ptr<GlMesh>>> meshes;
    /// Coarse versions by source mesh; a null entry for meshes without one.
    /// Coarse, then tiny.
    std::map<const Mesh*, std::pair<std::shared_ptr<const Mesh>, std::unique_ptr<GlMesh>>> coarseMeshes[2];

    // Per frame.
    std::vector<Item> items;
    /// What a pass draws: the item and the mesh chosen for it.
    std::vector<std::pair<const Item*, GlMesh*>> visible;
    std::vector<DrawKey> keys;
    std::vector<DrawBatch> batches;
    std::vector<GlInstance> instances;
    struct GatheredCamera {
        class Camera* camera;
        Vec3 position;
        Quat rotation;
    };
    std::vector<GatheredCamera> cameras;
    std::vector<std::pair<TextLabel*, Vec3>> worldText;
    std::vector<WorldLabel> worldLabels;
    LightSetup light;
    bool lightFound = false;
    FigurePoser* figurePoser = nullptr;
    /// The turns of this frame's figure poses.
    FigurePose::Turns poseTurns;
    RenderStats stats;
    int viewWidth = 1, viewHeight = 1;
};

}  // namespace scramble
