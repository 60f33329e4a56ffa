#pragma once
// Draws every active canvas with Dear ImGui's draw lists, styled as a game: a bold rounded display
// font with outlined text, big rounded candy buttons that sink when pressed, soft panels, on-screen
// joysticks. Layout follows each element's UiRect in 1920 x 1080 reference pixels, scaled to the
// window. Drawing only reads the elements' state; the pointer handling reports presses through
// Button::Click and drags through Joystick::SetInput.
//
// Pointer rules: a press goes to the topmost button or joystick drawn under it in the last frame. A
// button clicks when the press is released over it, except on a canvas that holds a joystick (the
// in-round controls), where it acts at once on the press, so that a jump never waits for a release.
// A press on a joystick drags it until released; a press on nothing drags the free-drag target (the
// camera's joystick) from the press point. Several fingers work at once.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextLabel.h"
#include "platform/window/PointerEvent.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;
struct ImVec2;

namespace scramble {

class Button;
class Canvas;
class Joystick;
class Scene;
class SceneObject;
class SpriteTextures;
class ImGuiGlBackend;
struct WorldLabel;

/// A rectangle in window pixels, y down.
struct PixelRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    float CenterX() const { return (x0 + x1) * 0.5f; }
    float CenterY() const { return (y0 + y1) * 0.5f; }
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class UiDrawer {
public:
    UiDrawer();
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    /// Makes the ImGui context, loads the display font (Comfortaa Bold unless `fontFile` is given)
    /// and the GL back end. [Limit: an OpenGL 3.3 context is current]
    bool Init(SpriteTextures& sprites, std::string& error, const std::filesystem::path& fontFile = {});

    /// Starts a frame of `width` x `height` pixels.
    void BeginFrame(int width, int height, float dt);
    /// While modal, canvases receive no pointer input (a pause screen or an ad card is on top).
    void SetModal(bool modal) { isModal = modal; }
    bool IsModal() const { return isModal; }
    /// Handles one pointer event against what the last frame drew.
    void HandlePointer(const PointerEvent& event);
    /// Labels that live in the world, placed by the renderer.
    void DrawWorldLabels(const std::vector<WorldLabel>& labels);
    struct DrawnCanvas {
        Canvas* canvas;
        /// It holds the on-screen controls (a joystick).
        bool controls;
    };
    /// The canvases a frame draws, lowest first: by sort order, none beneath the topmost that hides
    /// those below, the controls' only while they show.
    std::vector<DrawnCanvas> DrawnCanvases(Scene& scene) const;
    /// Draws `canvases` (as DrawnCanvases gave them this frame) in order.
    void DrawCanvases(const std::vector<DrawnCanvas>& canvases);
    void DrawCanvases(Scene& scene) { DrawCanvases(DrawnCanvases(scene)); }
    /// Whether DrawCanvases draws the canvases of the on-screen controls (those holding a joystick).
    /// A clip shows the game, not the player's hands.
    bool showsControls = true;
    /// Whether the on-screen controls (the canvases holding a joystick) are drawn from pictures
    /// painted once: the joysticks' discs, rings and resting knobs, the buttons' faces and the plain
    /// discs. The same pixels from a handful of triangles, and all of them in one draw, where their
    /// anti-aliased outlines take thousands of vertices in a draw each; otherwise their shapes are
    /// drawn every frame.
    bool cachesControls = true;
    /// Renders what was drawn into the bound framebuffer.
    void EndFrame();

    // Drawing for screens the front end draws itself (pause, settings, ad card).
    /// Pixels per reference pixel.
    float Scale() const { return scale; }
    int Width() const { return width; }
    int Height() const { return height; }
    /// The rect of a UiRect laid out in the whole window.
    PixelRect Layout(Vec2 anchorMin, Vec2 anchorMax, Vec2 offset, Vec2 size) const;
    void DrawDim(float alpha);
    /// A soft rounded panel; `radius` in reference pixels.
    void DrawPanel(const PixelRect& r, const Color& color, float radius);
    /// Rich text fitted into `r`; `size` in reference pixels. No run is drawn smaller than
    /// `minPixels` window pixels unless the rect's width makes it.
    void DrawText(const PixelRect& r, std::string_view text, float size, const Color& color, TextAlign align,
                  bool outline = true, float minPixels = 0);
    void DrawButtonFace(const PixelRect& r, const Color& color, bool pressed, bool enabled);
    /// A sprite stretched over `r`, cut at `fill` from the left.
    void DrawSprite(const PixelRect& r, const std::string& id, const Color& tint, float fill = 1,
                    float radius = 0);
    /// An immediate button: true on the frame a press that began on it is released on it.
    bool OverlayButton(std::string_view id, const PixelRect& r, std::string_view label, const Color& color,
                       bool enabled = true);
    /// The pointer logic of an immediate button without its drawing: true on the frame a press that
    /// began in `r` is released in it; `down` tells whether it is held over it now.
    bool OverlayPress(std::string_view id, const PixelRect& r, bool enabled = true, bool* down = nullptr);
    /// An immediate slider of `value` in 0..1; true while it changes.
    bool OverlaySlider(std::string_view id, const PixelRect& r, float& value, const Color& color);

    /// Presses inside `r` this frame reach no canvas in the next (a banner drawn over a panel).
    void BlockPointer(const PixelRect& r) { blocks.push_back(r); }
    /// Seconds since Init, for animated overlays.
    float Clock() const { return clock; }

    /// The camera's joystick: presses on nothing drag it.
    void SetFreeDragTarget(Joystick* joystick);
    /// True while some pointer drags `joystick`.
    bool IsDragging(const Joystick* joystick) const;
    /// Centre of the last-drawn active button on an object named `objectName`, or of the overlay
    /// widget with that id (tests aim with it).
    std::optional<std::pair<float, float>> FindButton(std::string_view objectName) const;
    /// Centre and radius of the last-drawn joystick on an object named `objectName`.
    std::optional<std::pair<float, float>> FindJoystick(std::string_view objectName,
                                                        float* radius = nullptr) const;
    /// The labels drawn last frame, as plain text, in drawing order (tests read screens with it).
    const std::vector<std::string>& DrawnTexts() const { return drawnTexts; }

private:
    struct Hit {
        PixelRect rect;
        Ref<Button> button;
        Ref<Joystick> joystick;
        bool actsOnPress = false;
        std::string name;
    };
    struct Drag {
        Ref<Joystick> joystick;
        float cx, cy, radius;
    };
    void DrawNode(SceneObject& object, const PixelRect& parent, bool controls);
    void DrawJoystick(const PixelRect& r, const Joystick& joystick);
    // A picture drawn on whole pixels around `centre`, reaching `extent` pixels from it on each
    // side; `shape` tells pictures apart, `draw` lays it out around the given centre when it must be
    // painted. Unless `shown`, the picture is only made ready (a state the control will soon show).
    // Without room for it the shape is drawn instead.
    using Shape = std::array<float, 10>;
    using ShapeDraw = std::function<void(ImDrawList&, const ImVec2&)>;
    void DrawPictured(const ImVec2& centre, const ImVec2& extent, const Shape& shape, const ShapeDraw& draw,
                      bool shown = true, std::string_view text = {});
    // Lays rich text out in `r` into `list` (the frame's, or a picture's).
    void LayText(ImDrawList& list, const PixelRect& r, std::string_view text, float size, const Color& color,
                 TextAlign align, bool outline, float minPixels) const;
    // A label of the on-screen controls, from a picture of it.
    void DrawPicturedText(const PixelRect& r, const TextLabel& label);
    void PaintPictures();
    PixelRect Place(const PixelRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offset, Vec2 size) const;
    ImFont* FontFor(float pixels) const;
    void UpdateDrag(const Drag& drag, float x, float y);

    ImGuiContext* context = nullptr;
    std::unique_ptr<ImGuiGlBackend> backend;
    SpriteTextures* sprites = nullptr;
    ImFont* smallFont = nullptr;
    ImFont* largeFont = nullptr;
    int width = 1, height = 1;
    float scale = 1;
    float clock = 0;
    bool isModal = false;

    std::vector<Hit> hits, lastHits;
    // Rects of overlay widgets (the banner, cards): presses on them never reach the canvases.
    std::vector<PixelRect> blocks, lastBlocks;
    std::vector<std::pair<std::string, PixelRect>> overlayRects, lastOverlayRects;
    // A modal canvas was drawn last frame: presses on empty space turn no camera.
    bool hadModalCanvas = false, hasModalCanvas = false;
    std::map<int64_t, Ref<Button>> pressed;
    std::map<int64_t, Drag> drags;
    std::map<int64_t, std::pair<float, float>> pointers;
    Ref<Joystick> freeDragTarget;
    std::vector<std::string> drawnTexts;
    // The scene's active canvases in creation order, as of the scene's active-set stamp: walking
    // the whole scene for them each frame costs more than drawing the controls.
    mutable std::vector<Canvas*> activeCanvases;
    mutable uint64_t activeCanvasesStamp = 0;

    // Painted pictures by what they show and where it sits within their pixels, with their place in
    // the backend's atlas. When the atlas is full, the next frame lets go of them all and paints
    // again what it draws (in an atlas twice as high if the full one held only that frame's).
    struct Picture {
        std::array<float, 15> key{};
        std::string text;
        int x = 0, y = 0, width = 0, height = 0;
        int64_t lastFrame = 0;
        std::unique_ptr<ImDrawList> layout;
        bool dirty = false;
    };
    std::vector<Picture> pictures;
    // Where a label is laid out to find how far its picture reaches, and the reaches found.
    std::unique_ptr<ImDrawList> scratch;
    struct LabelReach {
        Shape shape;
        float fx, fy;  // the centre's place within a pixel
        std::string text;
        float x, y;
    };
    std::vector<LabelReach> labelReaches;
    bool atlasFull = false, atlasOutgrown = false;
    int64_t frameNumber = 0;
    int pictureSamples = 0;

    // Immediate overlay widgets: the primary pointer's edges this frame.
    struct OverlayPointer {
        bool down = false, pressedNow = false, releasedNow = false;
        float x = -1, y = -1, pressX = -1, pressY = -1, releaseX = -1, releaseY = -1;
        std::string active;
    } overlay;
};

}  // namespace scramble
