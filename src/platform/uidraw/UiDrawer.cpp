/*
 * Draws the scene's canvases and the overlay widgets into ImGui's background draw list, and turns
 * pointer events into button clicks and joystick input. A frame runs from BeginFrame through the
 * canvas and widget calls to EndFrame, which paints new pictures into the atlas and then renders.
 * Drawing gathers the rects of the controls in hits; EndFrame copies them to lastHits, and
 * HandlePointer tests events against that copy, so input meets the layout last shown. On-screen
 * controls can be kept as pictures in the atlas, found again by a key of the values that shape
 * them.
 */
#include "platform/uidraw/UiDrawer.h"

// Contents: 1. colours and helpers  2. set-up and frames  3. pointer input  4. canvases
// 5. text  6. buttons, panels, sprites, joysticks  7. overlay widgets.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/SpriteTextures.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiRect.h"
#include "platform/uidraw/ImGuiGlBackend.h"
#include "platform/uidraw/RichText.h"

namespace scramble {

namespace {

// ---- 1. Colours. ----

const Color kInk = Color::Hex(0x2b2350);

ImU32 U32(const Color& c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)));
}

Color Shade(const Color& c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f),
            c.a};
}

Color Lighten(const Color& c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

ImTextureID Tex(unsigned id) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id));
}

// A candy button's face over `r`: its shadow, the darker lip below, the face with gloss and outline.
void ButtonFace(ImDrawList& dl, const PixelRect& r, const Color& color, bool down, bool enabled,
                float scale) {
    // A disabled button loses its hue: its brightness as a grey, a quarter of the way to white.
    Color face = enabled ? color : Lighten(Color{Luma(color), Luma(color), Luma(color), color.a}, 0.25f);
    float h = r.Height();
    // The lip is what shows under the face and what a press travels into: at a height of 150 it is
    // 12 pixels, and a pressed face drops 9, so 3 still show.
    float lip = std::max(3.0f, h * 0.08f);
    float radius = std::min(h * 0.32f, 40 * scale + 6);
    float press = down ? lip * 0.75f : 0;
    float border = std::max(2.0f, 4 * scale);
    dl.AddRectFilled(ImVec2(r.x0 + lip * 0.3f, r.y0 + lip * 1.5f),
                     ImVec2(r.x1 + lip * 0.3f, r.y1 + lip * 1.5f), U32(Color{0.1f, 0.05f, 0.25f, 0.28f}),
                     radius);
    dl.AddRectFilled(ImVec2(r.x0, r.y0 + lip), ImVec2(r.x1, r.y1 + lip), U32(Shade(face, 0.62f)), radius);
    dl.AddRect(ImVec2(r.x0, r.y0 + lip), ImVec2(r.x1, r.y1 + lip), U32(kInk), radius, 0, border);
    ImVec2 a(r.x0, r.y0 + press), b(r.x1, r.y1 + press);
    dl.AddRectFilled(a, b, U32(face), radius);
    dl.AddRectFilledMultiColor(ImVec2(a.x + radius * 0.5f, a.y + border),
                               ImVec2(b.x - radius * 0.5f, a.y + h * 0.45f), U32(Color::White(), 0.34f),
                               U32(Color::White(), 0.34f), U32(Color::White(), 0.04f),
                               U32(Color::White(), 0.04f));
    dl.AddRect(a, b, U32(kInk), radius, 0, border);
}

const char* kDefaultFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

}  // namespace

// ---- 2. Set-up and frames. ----

UiDrawer::UiDrawer() = default;

UiDrawer::~UiDrawer() {
    pictures.clear();
    backend.reset();
    // Null if Init was not run; ImGui takes a null here to mean the current context, which may
    // belong to someone else.
    if (context) ImGui::DestroyContext(context);
}

bool UiDrawer::Init(SpriteTextures& spriteTextures, std::string& error,
                    const std::filesystem::path& fontFile) {
    sprites = &spriteTextures;
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::filesystem::path font = fontFile.empty() ? std::filesystem::path(kDefaultFont) : fontFile;
    std::error_code ec;
    if (std::filesystem::exists(font, ec)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        // Two sizes are baked so that text is scaled from a near one: FontFor takes this one up to
        // 46 pixels and the large one beyond.
        smallFont = io.Fonts->AddFontFromFileTTF(font.string().c_str(), 34, &config);
        config.OversampleH = 1;
        config.OversampleV = 1;
        largeFont = io.Fonts->AddFontFromFileTTF(font.string().c_str(), 96, &config);
    }
    if (!smallFont || !largeFont) {
        Log::Diag("ui", "display font '" + font.string() +
                            "' not found (install fonts-comfortaa); using ImGui's own");
        smallFont = largeFont = io.Fonts->AddFontDefault();
    }
    // The glyphs must be baked before the backend's Init, which uploads them as a texture.
    io.Fonts->Build();
    backend = std::make_unique<ImGuiGlBackend>();
    if (!backend->Init()) return error = "the interface's shaders do not compile", false;
    return true;
}

void UiDrawer::BeginFrame(int w, int h, float dt) {
    ImGui::SetCurrentContext(context);
    // A minimised window can be 0 x 0. A floor of 1 keeps the scale above zero, which
    // OverlayButton divides by.
    width = std::max(1, w);
    height = std::max(1, h);
    // Reference layouts are 1920 x 1080; narrower windows shrink them to fit the width too.
    scale = std::min(float(height) / 1080.0f, float(width) / 1920.0f);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width), float(height));
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    clock += io.DeltaTime;
    ImGui::NewFrame();
    ++frameNumber;
    // The atlas is emptied here, before anything of the frame is drawn, since images already in a
    // draw list point at its texels. The picture records go with it, because their places in the
    // texture are no longer theirs.
    if (atlasFull) {
        backend->ClearAtlas(atlasOutgrown);
        pictures.clear();
        atlasFull = atlasOutgrown = false;
    }
    hits.clear();
    blocks.clear();
    overlayRects.clear();
    hasModalCanvas = false;
    drawnTexts.clear();
}

void UiDrawer::EndFrame() {
    // Render closes the draw lists; the pictures must then be painted before the backend draws,
    // since this frame's images sample them.
    ImGui::Render();
    PaintPictures();
    backend->Render(*ImGui::GetDrawData(), width, height);
    // Input is tested against these copies, so events that arrive while the next frame is being
    // built still meet a complete layout.
    lastHits = hits;
    lastBlocks = blocks;
    lastOverlayRects = overlayRects;
    hadModalCanvas = hasModalCanvas;
    overlay.pressedNow = overlay.releasedNow = false;
}

// ---- 3. Pointer input. ----

void UiDrawer::SetFreeDragTarget(Joystick* joystick) {
    freeDragTarget = joystick;
}

bool UiDrawer::IsDragging(const Joystick* joystick) const {
    // A drag whose joystick is gone also yields null, so a null argument must not count as a
    // match.
    for (const auto& [id, d] : drags)
        if (d.joystick.Get() == joystick && joystick) return true;
    return false;
}

void UiDrawer::UpdateDrag(const Drag& d, float x, float y) {
    // Input is the offset from the drag's centre in radii, with up positive: centre (200, 800),
    // radius 100 and a pointer at (250, 700) give (0.5, 1). It is not limited here.
    if (Joystick* j = d.joystick.Get()) j->SetInput((x - d.cx) / d.radius, (d.cy - y) / d.radius);
}

// One event feeds two readers: the overlay's state, which widgets poll while they are drawn, and
// the panels' controls, which are acted on at once. Presses and drags are kept by pointer, so one
// finger can steer while another presses.
void UiDrawer::HandlePointer(const PointerEvent& e) {
    using Phase = PointerEvent::Phase;
    if (e.phase == Phase::Down) {
        pointers[e.pointer] = {e.x, e.y};
        if (!overlay.down) {
            overlay.down = overlay.pressedNow = true;
            overlay.pressX = e.x, overlay.pressY = e.y;
        }
        overlay.x = e.x, overlay.y = e.y;
        if (isModal) return;
        // Overlay widgets lie over the panels, so a press on one stops here instead of reaching a
        // button beneath as well.
        for (const PixelRect& b : lastBlocks)
            if (b.Contains(e.x, e.y)) return;
        // Backwards, because what was drawn last lies on top. An entry whose button has since gone
        // matches neither case and lets the press through to the one below.
        for (auto it = lastHits.rbegin(); it != lastHits.rend(); ++it) {
            if (!it->rect.Contains(e.x, e.y)) continue;
            if (Button* b = it->button.Get()) {
                // Buttons on a canvas with a joystick act at the press; others wait for the
                // release, so that sliding off cancels.
                if (it->actsOnPress) b->Click();
                pressed[e.pointer] = b;
                return;
            }
            if (it->joystick) {
                Drag d{it->joystick, it->rect.CenterX(), it->rect.CenterY(),
                       std::max(8.0f, std::min(it->rect.Width(), it->rect.Height()) * 0.5f)};
                drags[e.pointer] = d;
                UpdateDrag(d, e.x, e.y);
                return;
            }
        }
        // A press on nothing drags the free target, with its centre where the press landed, so
        // input starts at zero: at scale 1, moving 70 pixels right gives 0.5. Not with a modal
        // canvas up, which drops the hits beneath it and so leaves more of the screen looking
        // empty.
        if (freeDragTarget && !hadModalCanvas) drags[e.pointer] = Drag{freeDragTarget, e.x, e.y, 140 * scale};
        return;
    }
    if (e.phase == Phase::Move) {
        pointers[e.pointer] = {e.x, e.y};
        overlay.x = e.x, overlay.y = e.y;
        if (auto it = drags.find(e.pointer); it != drags.end()) UpdateDrag(it->second, e.x, e.y);
        return;
    }
    // Release.
    pointers.erase(e.pointer);
    // With touch the overlay press ends when the last finger lifts, so the pointer has to be
    // erased before this test.
    if (overlay.down && (e.pointer == PointerEvent::kMouse || pointers.empty())) {
        overlay.down = false;
        overlay.releasedNow = true;
        overlay.releaseX = e.x, overlay.releaseY = e.y;
    }
    // A click needs the release inside the button's rect as last drawn; a button that has left
    // lastHits, say because its canvas closed, gets none. One that acted at the press is skipped,
    // or it would click twice.
    if (auto it = pressed.find(e.pointer); it != pressed.end()) {
        Button* b = it->second.Get();
        pressed.erase(it);
        if (b && !isModal)
            for (auto h = lastHits.rbegin(); h != lastHits.rend(); ++h)
                if (h->button.Get() == b) {
                    if (!h->actsOnPress && h->rect.Contains(e.x, e.y)) b->Click();
                    break;
                }
    }
    if (auto it = drags.find(e.pointer); it != drags.end()) {
        if (Joystick* j = it->second.joystick.Get()) j->SetInput(0, 0);
        drags.erase(it);
    }
}

// Looks through the panels' buttons, topmost first, then the overlay's. Positions are those of the
// last finished frame, so nothing is found before the first EndFrame.
std::optional<std::pair<float, float>> UiDrawer::FindButton(std::string_view objectName) const {
    for (auto it = lastHits.rbegin(); it != lastHits.rend(); ++it)
        if (it->button && it->name == objectName) return std::pair{it->rect.CenterX(), it->rect.CenterY()};
    for (const auto& [id, r] : lastOverlayRects)
        if (id == objectName) return std::pair{r.CenterX(), r.CenterY()};
    return std::nullopt;
}

std::optional<std::pair<float, float>> UiDrawer::FindJoystick(std::string_view objectName,
                                                              float* radius) const {
    for (auto it = lastHits.rbegin(); it != lastHits.rend(); ++it)
        if (it->joystick && it->name == objectName) {
            if (radius) *radius = std::min(it->rect.Width(), it->rect.Height()) * 0.5f;
            return std::pair{it->rect.CenterX(), it->rect.CenterY()};
        }
    return std::nullopt;
}

// ---- 4. Canvases. ----

PixelRect UiDrawer::Place(const PixelRect& p, Vec2 aMin, Vec2 aMax, Vec2 offset, Vec2 size) const {
    // Anchors count from the bottom left; pixels count from the top left.
    float ax0 = p.x0 + aMin.x * p.Width(), ax1 = p.x0 + aMax.x * p.Width();
    // y is flipped: at scale 1 on 1920 x 1080, both anchors at (0.5, 0), offset (0, 100) and size
    // (400, 120) give a centre of (960, 980) and a rect from (760, 920) to (1160, 1040).
    float ayLow = p.y1 - aMin.y * p.Height(), ayHigh = p.y1 - aMax.y * p.Height();
    float cx = (ax0 + ax1) * 0.5f + offset.x * scale;
    float cy = (ayLow + ayHigh) * 0.5f - offset.y * scale;
    // Equal anchors span nothing, so size is the whole size; apart, size is added to the span, and
    // -80 at scale 0.5 leaves 20 pixels free on either side.
    float w = (ax1 - ax0) + size.x * scale, h = (ayLow - ayHigh) + size.y * scale;
    return {cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f};
}

PixelRect UiDrawer::Layout(Vec2 anchorMin, Vec2 anchorMax, Vec2 offset, Vec2 size) const {
    return Place({0, 0, float(width), float(height)}, anchorMin, anchorMax, offset, size);
}

// Finds the canvases to draw, bottom first. The scene search is repeated only when the active-set
// stamp has changed, so anything that alters which canvases are active must move the stamp.
std::vector<UiDrawer::DrawnCanvas> UiDrawer::DrawnCanvases(Scene& scene) const {
    if (activeCanvasesStamp != scene.ActiveSetStamp()) {
        activeCanvases = scene.FindObjectsOfType<Canvas>();
        activeCanvasesStamp = scene.ActiveSetStamp();
    }
    std::vector<Canvas*> canvases;
    for (Canvas* c : activeCanvases)
        if (!c->Object().IsDestroyPending()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    size_t lowest = 0;
    // The topmost canvas that hides what is below sets the start: of orders 0, 10 and 20 with 10
    // hiding, 10 and 20 are drawn. This is settled before the controls are filtered, so a canvas
    // left out below can still hide others.
    for (size_t i = canvases.size(); i-- > 0;)
        if (canvases[i]->hidesBelow) {
            lowest = i;
            break;
        }
    std::vector<DrawnCanvas> drawn;
    for (size_t i = lowest; i < canvases.size(); ++i) {
        bool controls = canvases[i]->Object().GetComponentInChildren<Joystick>() != nullptr;
        if (!controls || showsControls) drawn.push_back({canvases[i], controls});
    }
    return drawn;
}

void UiDrawer::DrawCanvases(const std::vector<DrawnCanvas>& canvases) {
    PixelRect screen{0, 0, float(width), float(height)};
    size_t modalFrom = 0;
    for (const DrawnCanvas& c : canvases) {
        if (c.canvas->isModal) {
            // Marks the hits gathered before this canvas. If the panels below gave 5 and this one
            // adds 2, the first 5 are dropped; a second modal canvas moves the mark up.
            modalFrom = hits.size();
            hasModalCanvas = true;
        }
        DrawNode(c.canvas->Object(), screen, c.controls);
    }
    // Beneath a modal canvas nothing can be pressed; it still shows.
    hits.erase(hits.begin(), hits.begin() + std::ptrdiff_t(modalFrom));
}

// Draws one object and then its children within its rect, so later siblings and deeper nodes lie
// on top. An inactive object takes its whole subtree with it.
void UiDrawer::DrawNode(SceneObject& object, const PixelRect& parent, bool controls) {
    if (!object.ActiveSelf()) return;
    PixelRect rect = parent;
    ImageView* image = nullptr;
    Button* button = nullptr;
    TextLabel* label = nullptr;
    Joystick* joystick = nullptr;
    // The components are gathered before drawing, as the rect may come after what needs it. With
    // no enabled UiRect the object fills its parent's rect.
    for (const auto& c : object.Components()) {
        if (!c->IsEnabled()) continue;
        if (auto* r = ComponentAs<UiRect>(c.get()))
            rect = Place(parent, r->anchorMin, r->anchorMax, r->offset, r->size);
        else if (auto* i = ComponentAs<ImageView>(c.get()))
            image = i;
        else if (auto* b = ComponentAs<Button>(c.get()))
            button = b;
        else if (auto* t = ComponentAs<TextLabel>(c.get()))
            label = t;
        else if (auto* j = ComponentAs<Joystick>(c.get()))
            joystick = j;
    }
    if (button) {
        bool down = false;
        for (const auto& [id, b] : pressed)
            if (b.Get() == button) {
                auto p = pointers.find(id);
                down = p != pointers.end() && rect.Contains(p->second.first, p->second.second);
            }
        Color face = button->color;
        if (controls && cachesControls) {
            // Both the face at rest and pressed are made at once: a first press shows at once.
            float h = rect.Height(), lip = std::max(3.0f, h * 0.08f), border = std::max(2.0f, 4 * scale);
            // Reaches as far as the shadow, which is drawn lip * 1.5 lower: at scale 1 a height of
            // 100 gives 50 + 12 + 4 = 66 pixels from the centre. Too small a reach would clip the
            // picture.
            ImVec2 extent(rect.Width() * 0.5f + lip * 0.3f + border, h * 0.5f + lip * 1.5f + border);
            bool enabled = button->interactable;
            for (bool pressedFace : {down, !down}) {
                auto shapes = [=, this](ImDrawList& d, const ImVec2& at) {
                    PixelRect local{at.x - rect.Width() * 0.5f, at.y - h * 0.5f, at.x + rect.Width() * 0.5f,
                                    at.y + h * 0.5f};
                    ButtonFace(d, local, face, pressedFace, enabled, scale);
                };
                // The leading number tells this kind of shape from the other pictures. What
                // ButtonFace reads has to be among the values, or a change would go on showing the
                // old picture.
                DrawPictured(ImVec2(rect.CenterX(), rect.CenterY()), extent,
                             {4, rect.Width(), h, face.r, face.g, face.b, face.a, float(pressedFace),
                              float(enabled), scale},
                             shapes, pressedFace == down);
            }
        } else {
            DrawButtonFace(rect, face, down, button->interactable);
        }
        if (image && image->sprite.IsSet()) {
            float inset = std::min(rect.Width(), rect.Height()) * 0.18f;
            float lift = down ? std::max(3.0f, rect.Height() * 0.08f) * 0.7f : 0;
            float side = std::min(rect.Width(), rect.Height()) - 2 * inset;
            PixelRect icon{rect.CenterX() - side / 2, rect.CenterY() - side / 2 + lift,
                           rect.CenterX() + side / 2, rect.CenterY() + side / 2 + lift};
            DrawSprite(icon, image->sprite.id, image->color, image->fillAmount);
        }
        // Added whether or not the button is interactable, so a greyed one still keeps the press
        // from what lies beneath.
        hits.push_back({rect, button, nullptr, controls, object.name});
    } else if (image) {
        if (image->sprite.IsSet()) {
            DrawSprite(rect, image->sprite.id, image->color, image->fillAmount, image->cornerRadius * scale);
        } else {
            float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            float w = rect.Width(), h = rect.Height(), rounding = image->cornerRadius * scale;
            Color color = image->color;
            auto shape = [=](ImDrawList& d, const ImVec2& at) {
                ImVec2 a(at.x - w * 0.5f, at.y - h * 0.5f), b(at.x + w * 0.5f, at.y + h * 0.5f);
                // A partial fill clips the full shape and does not narrow it, so the left corners
                // keep their rounding: a fill of 0.5 on 200 pixels shows the left 100.
                d.PushClipRect(a, ImVec2(a.x + w * fill, b.y), true);
                d.AddRectFilled(a, b, U32(color), rounding);
                d.PopClipRect();
            };
            ImVec2 centre(rect.CenterX(), rect.CenterY());
            if (fill > 0 && controls && cachesControls)
                DrawPictured(centre, ImVec2(w * 0.5f, h * 0.5f),
                             {5, w, h, color.r, color.g, color.b, color.a, rounding, fill, 0}, shape);
            else if (fill > 0)
                shape(*ImGui::GetBackgroundDrawList(), centre);
        }
    }
    if (joystick) {
        DrawJoystick(rect, *joystick);
        hits.push_back({rect, nullptr, joystick, false, object.name});
    }
    if (label) {
        if (controls && cachesControls)
            DrawPicturedText(rect, *label);
        else
            DrawText(rect, label->text, label->fontSize, label->color, label->align, label->outline,
                     label->minPixelSize);
    }
    for (Transform* child : object.transform.Children()) {
        // The lift of a pressed button carries its label with it.
        DrawNode(child->Object(), rect, controls);
    }
}

void UiDrawer::DrawWorldLabels(const std::vector<WorldLabel>& labels) {
    for (const WorldLabel& w : labels) {
        if (!w.label || !w.label->IsActiveAndEnabled()) continue;
        float size = w.label->fontSize * w.scale;
        float half = size * 4;
        PixelRect r{w.x - half, w.y - size, w.x + half, w.y + size};
        DrawText(r, w.label->text, size, w.label->color, TextAlign::Center, w.label->outline);
    }
}

// ---- 5. Text. ----

ImFont* UiDrawer::FontFor(float pixels) const {
    return pixels <= 46 ? smallFont : largeFont;
}

void UiDrawer::DrawText(const PixelRect& r, std::string_view text, float size, const Color& color,
                        TextAlign align, bool outline, float minPixels) {
    if (text.empty()) return;
    drawnTexts.push_back(RichText::Plain(text));
    LayText(*ImGui::GetBackgroundDrawList(), r, text, size, color, align, outline, minPixels);
}

void UiDrawer::DrawPicturedText(const PixelRect& r, const TextLabel& label) {
    if (label.text.empty()) return;
    drawnTexts.push_back(RichText::Plain(label.text));
    float w = r.Width(), h = r.Height();
    // Pictures are laid out where they are drawn: the label goes in its own rect.
    auto lay = [=, this, &label](ImDrawList& d, const ImVec2&) {
        LayText(d, r, label.text, label.fontSize, label.color, label.align, label.outline,
                label.minPixelSize);
    };
    ImVec2 centre(r.CenterX(), r.CenterY());
    const Color& c = label.color;
    // Alignment and outline share one slot to stay within ten: the flag is the lowest bit, so an
    // alignment of 2 with an outline gives 5.
    Shape shape{6,
                w,
                h,
                c.r,
                c.g,
                c.b,
                c.a,
                label.fontSize,
                float(int(label.align) * 2 + int(label.outline)),
                label.minPixelSize};
    // How far the glyphs and their outline reach from the rect's centre: the label is laid out once
    // to find it, then the answer is kept, since the glyphs land alike wherever the centre sits at
    // the same place within a pixel.
    float fx = centre.x - std::floor(centre.x), fy = centre.y - std::floor(centre.y);
    auto known = std::find_if(labelReaches.begin(), labelReaches.end(), [&](const LabelReach& k) {
        return k.shape == shape && k.fx == fx && k.fy == fy && k.text == label.text;
    });
    if (known == labelReaches.end()) {
        if (!scratch) scratch = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        scratch->_ResetForNewFrame();
        // AddText skips glyphs outside the clip rect and expects the font's texture to be current,
        // so both are set before laying out.
        scratch->PushClipRectFullScreen();
        scratch->PushTextureID(ImGui::GetIO().Fonts->TexID);
        lay(*scratch, centre);
        LabelReach k{shape, fx, fy, label.text, 0, 0};
        // The larger reach on each axis is kept, because a picture is symmetric about its centre:
        // glyphs 30 to the left and 42 to the right give 42.
        for (const ImDrawVert& v : scratch->VtxBuffer) {
            k.x = std::max(k.x, std::abs(v.pos.x - centre.x));
            k.y = std::max(k.y, std::abs(v.pos.y - centre.y));
        }
        // A window resized again and again would keep every size it passed through.
        if (labelReaches.size() >= 64) labelReaches.clear();
        known = labelReaches.insert(labelReaches.end(), std::move(k));
    }
    DrawPictured(centre, ImVec2(known->x, known->y), shape, lay, true, label.text);
}

void UiDrawer::LayText(ImDrawList& list, const PixelRect& r, std::string_view text, float size,
                       const Color& color, TextAlign align, bool outline, float minPixels) const {
    // A run's floor in screen pixels: at scale 0.5 a size of 20 gives 10, which a minimum of 14
    // raises to 14.
    auto pixelsOf = [&](float referenceSize) { return std::max(referenceSize * scale, minPixels); };
    std::vector<TextLine> lines = RichText::Parse(text, size);
    // Measure at the requested size, then shrink to the rect's width if needed.
    std::vector<float> widths(lines.size(), 0);
    float totalHeight = 0, widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (const TextRun& run : lines[i].runs) {
            float px = pixelsOf(run.size);
            widths[i] += FontFor(px)->CalcTextSizeA(px, FLT_MAX, 0, run.text.c_str()).x;
        }
        widest = std::max(widest, widths[i]);
        totalHeight += pixelsOf(lines[i].size) * 1.08f;
    }
    // Text 600 wide in a rect of 400 is drawn at two thirds. Below 0.3 it is left to overflow, and
    // since fit comes after the minimum size it can go under that. Height is not fitted.
    float fit = widest > r.Width() && widest > 0 ? std::max(0.3f, r.Width() / widest) : 1.0f;
    ImDrawList* dl = &list;
    float y = r.CenterY() - totalHeight * fit * 0.5f;
    // Judged on the label's own colour, so one dark run within a light label still gets the
    // outline.
    bool darkText = Luma(color) < 0.35f;
    for (size_t i = 0; i < lines.size(); ++i) {
        float lineHeight = pixelsOf(lines[i].size) * 1.08f * fit;
        float w = widths[i] * fit;
        float x = align == TextAlign::Left    ? r.x0
                  : align == TextAlign::Right ? r.x1 - w
                                              : r.CenterX() - w * 0.5f;
        for (const TextRun& run : lines[i].runs) {
            float px = pixelsOf(run.size) * fit;
            ImFont* font = FontFor(px);
            ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0, run.text.c_str());
            // Runs of one line share a baseline: smaller runs sit at the bottom of the line.
            float ry = y + (lineHeight - px * 1.08f) * 0.85f;
            Color c = run.color.value_or(color);
            const char* b = run.text.c_str();
            const char* e = b + run.text.size();
            // The outline is the text repeated in ink round a circle, over a lower shadow and
            // under the face: at 40 pixels, 8 copies 3 pixels out. Above 48 pixels 16 copies keep
            // gaps from showing between them.
            if (outline && !darkText) {
                float o = std::max(1.2f, px * 0.075f);
                dl->AddText(font, px, ImVec2(x, ry + o * 1.6f), U32(kInk, 0.55f * c.a), b, e);
                int steps = px > 48 ? 16 : 8;
                for (int k = 0; k < steps; ++k) {
                    float a = float(k) * 6.2831853f / float(steps);
                    dl->AddText(font, px, ImVec2(x + std::cos(a) * o, ry + std::sin(a) * o), U32(kInk, c.a),
                                b, e);
                }
            } else if (darkText) {
                dl->AddText(font, px, ImVec2(x, ry + std::max(1.0f, px * 0.04f)),
                            U32(Color::White(), 0.5f * c.a), b, e);
            }
            dl->AddText(font, px, ImVec2(x, ry), U32(c), b, e);
            x += extent.x;
        }
        y += lineHeight;
    }
}

// ---- 6. Buttons, panels, sprites, joysticks. ----

void UiDrawer::DrawButtonFace(const PixelRect& r, const Color& color, bool down, bool enabled) {
    ButtonFace(*ImGui::GetBackgroundDrawList(), r, color, down, enabled, scale);
}

void UiDrawer::DrawPanel(const PixelRect& r, const Color& color, float radius) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    float rad = radius * scale;
    dl->AddRectFilled(ImVec2(r.x0, r.y0 + 8 * scale), ImVec2(r.x1, r.y1 + 8 * scale),
                      U32(Color{0.1f, 0.05f, 0.25f, 0.3f}), rad);
    dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), U32(color), rad);
    dl->AddRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), U32(kInk), rad, 0, std::max(2.0f, 5 * scale));
}

void UiDrawer::DrawDim(float alpha) {
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(float(width), float(height)),
                                                  U32(Color{0.08f, 0.04f, 0.2f, alpha}));
}

void UiDrawer::DrawSprite(const PixelRect& r, const std::string& id, const Color& tint, float fill,
                          float radius) {
    if (!sprites) return;
    unsigned tex = sprites->Get(id);
    if (!tex) return;
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // The fill cuts the rect and the texture coordinate by the same share, so at 0.25 the left
    // quarter shows unsqueezed.
    ImVec2 a(r.x0, r.y0), b(r.x0 + r.Width() * fill, r.y1);
    if (radius > 0)
        dl->AddImageRounded(Tex(tex), a, b, ImVec2(0, 0), ImVec2(fill, 1), U32(tint), radius);
    else
        dl->AddImage(Tex(tex), a, b, ImVec2(0, 0), ImVec2(fill, 1), U32(tint));
}

void UiDrawer::DrawJoystick(const PixelRect& r, const Joystick& joystick) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    float radius = std::min(r.Width(), r.Height()) * 0.5f;
    ImVec2 c(r.CenterX(), r.CenterY());
    Vec2 in = joystick.RawInput();
    bool active = IsDragging(&joystick) || in.x != 0 || in.y != 0;
    float fill = active ? 0.28f : 0.18f;
    float rim = std::max(2.0f, 5 * scale), groove = std::max(1.5f, 3 * scale);
    auto discOf = [=](float shade) {
        return [=](ImDrawList& d, const ImVec2& at) {
            d.AddCircleFilled(at, radius, U32(Color{1, 1, 1, shade}), 48);
        };
    };
    auto rings = [=](ImDrawList& d, const ImVec2& at) {
        d.AddCircle(at, radius, U32(Color{1, 1, 1, 0.75f}), 48, rim);
        d.AddCircle(at, radius * 0.62f, U32(Color{1, 1, 1, 0.25f}), 48, groove);
    };
    // At full input the centre moves 0.55 of the radius; with the knob's 0.42 its edge reaches
    // 0.97, just inside the rim. y is subtracted because input counts up as positive.
    ImVec2 k(c.x + in.x * radius * 0.55f, c.y - in.y * radius * 0.55f);
    float kr = radius * 0.42f;
    float edge = std::max(2.0f, 4 * scale);
    auto knob = [=](ImDrawList& d, const ImVec2& at) {
        d.AddCircleFilled(ImVec2(at.x, at.y + kr * 0.12f), kr, U32(Color{0.1f, 0.05f, 0.25f, 0.3f}), 40);
        d.AddCircleFilled(at, kr, U32(Color::Hex(0xffc83d)), 40);
        d.AddCircleFilled(ImVec2(at.x - kr * 0.25f, at.y - kr * 0.3f), kr * 0.35f, U32(Color::White(), 0.45f),
                          24);
        d.AddCircle(at, kr, U32(kInk), 40, edge);
    };
    if (!cachesControls) {
        discOf(fill)(*dl, c);
        rings(*dl, c);
        knob(*dl, k);
        return;
    }
    // Painting a picture in the middle of a frame makes a software driver finish the frame's world
    // first, so pictures are painted only for what stays: the disc in both its shades (made together,
    // so that a first drag paints nothing), the rings and the knob at rest. A knob on the move is
    // drawn.
    for (float shade : {fill, active ? 0.18f : 0.28f})
        DrawPictured(c, ImVec2(radius, radius), {3, radius, shade}, discOf(shade), shade == fill);
    DrawPictured(c, ImVec2(radius + rim, radius + rim), {1, radius, rim, groove}, rings);
    // The knob's shadow hangs 0.12 of its radius lower, hence a reach of 1.12 radii plus the
    // outline.
    if (in.x == 0 && in.y == 0)
        DrawPictured(k, ImVec2(kr * 1.12f + edge, kr * 1.12f + edge), {2, kr, edge}, knob);
    else
        knob(*dl, k);
}

// Shows a shape as an image from the atlas, laying it out on the first use of its key and reusing
// it afterwards. Painting the texels waits for PaintPictures. With shown false the picture is just
// made ready.
void UiDrawer::DrawPictured(const ImVec2& centre, const ImVec2& reach, const Shape& shape,
                            const ShapeDraw& draw, bool shown, std::string_view text) {
    // Anti-aliasing spreads a pixel past each edge.
    ImVec2 extent(reach.x + 2, reach.y + 2);
    // Grown out to whole pixels: a centre of 100.5 with an extent of 22 runs from 78 to 123, so 45
    // wide.
    float x0 = std::floor(centre.x - extent.x), y0 = std::floor(centre.y - extent.y);
    int w = int(std::ceil(centre.x + extent.x) - x0), h = int(std::ceil(centre.y + extent.y) - y0);
    // The picture holds the shape at the same place within a pixel as it is drawn, so that its
    // pixels are those the shape would cover there.
    ImVec2 local(centre.x - x0, centre.y - y0);
    std::array<float, 15> key{};
    std::copy(shape.begin(), shape.end(), key.begin());
    // These slots follow the shape's own, so a shape with more than ten values would be
    // overwritten. The comparison is exact: a shift by part of a pixel makes a new picture.
    key[10] = local.x, key[11] = local.y, key[12] = extent.x, key[13] = extent.y;
    Picture* picture = nullptr;
    for (Picture& p : pictures)
        if (p.key == key && p.width == w && p.height == h && p.text == text) picture = &p;
    if (!picture) {
        int x = 0, y = 0;
        // Once full, the atlas is not asked again this frame, and shapes without a picture are
        // drawn directly, so they still appear.
        if (atlasFull || !backend->Reserve(w, h, x, y)) {
            // Cleared at the next frame; grown too if every picture in it is one of this frame's.
            if (!atlasFull)
                atlasOutgrown = std::all_of(pictures.begin(), pictures.end(),
                                            [&](const Picture& p) { return p.lastFrame == frameNumber; });
            atlasFull = true;
            if (shown) draw(*ImGui::GetBackgroundDrawList(), centre);
            return;
        }
        picture = &pictures.emplace_back();
        picture->key = key;
        picture->text = std::string(text);
        picture->x = x, picture->y = y, picture->width = w, picture->height = h;
        picture->layout = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        ImDrawList& layout = *picture->layout;
        layout._ResetForNewFrame();
        // Laid out where the frame would draw it, so that what rounds to whole pixels (the glyphs)
        // rounds alike, then moved by whole pixels to the picture's corner.
        layout.PushClipRect(ImVec2(x0, y0), ImVec2(x0 + float(w), y0 + float(h)));
        layout.PushTextureID(ImGui::GetIO().Fonts->TexID);
        draw(layout, centre);
        for (ImDrawVert& v : layout.VtxBuffer) v.pos.x -= x0, v.pos.y -= y0;
        for (ImDrawCmd& c : layout.CmdBuffer) {
            c.ClipRect.x -= x0, c.ClipRect.z -= x0;
            c.ClipRect.y -= y0, c.ClipRect.w -= y0;
        }
        // Just the layout is ready; the texels are painted in EndFrame, before the image added
        // below is drawn.
        picture->dirty = true;
    }
    picture->lastFrame = frameNumber;
    if (!shown) return;
    // The picture's rows run bottom up.
    float aw = float(backend->AtlasWidth()), ah = float(backend->AtlasHeight());
    ImGui::GetBackgroundDrawList()->AddImage(Tex(backend->Atlas()), ImVec2(x0, y0),
                                             ImVec2(x0 + float(w), y0 + float(h)),
                                             ImVec2(float(picture->x) / aw, float(picture->y + h) / ah),
                                             ImVec2(float(picture->x + w) / aw, float(picture->y) / ah));
}

void UiDrawer::PaintPictures() {
    // A screenshot's frame is multisampled where the window's is not.
    int samples = ImGuiGlBackend::TargetSamples();
    bool repaint = samples != pictureSamples;
    pictureSamples = samples;
    for (Picture& p : pictures)
        if (p.dirty || repaint) {
            backend->Paint(*p.layout, p.x, p.y, p.width, p.height, samples);
            p.dirty = false;
        }
}

// ---- 7. Overlay widgets. ----

bool UiDrawer::OverlayPress(std::string_view id, const PixelRect& r, bool enabled, bool* down) {
    // The id links the calls of successive frames: a press stores it, and the release is matched
    // to it later. It has to be the same each frame and not shared by two widgets. A press and
    // release within one frame still click.
    bool clicked = false;
    if (enabled && overlay.pressedNow && r.Contains(overlay.pressX, overlay.pressY))
        overlay.active = std::string(id);
    bool mine = overlay.active == id;
    if (mine && overlay.releasedNow) {
        clicked = enabled && r.Contains(overlay.releaseX, overlay.releaseY);
        overlay.active.clear();
    }
    if (down) *down = mine && overlay.down && r.Contains(overlay.x, overlay.y);
    // Recorded for a disabled widget as well, so that a press on it does not reach the panel
    // beneath.
    blocks.push_back(r);
    overlayRects.emplace_back(std::string(id), r);
    return clicked;
}

bool UiDrawer::OverlayButton(std::string_view id, const PixelRect& r, std::string_view label,
                             const Color& color, bool enabled) {
    bool down = false;
    bool clicked = OverlayPress(id, r, enabled, &down);
    DrawButtonFace(r, color, down, enabled);
    float lift = down ? std::max(3.0f, r.Height() * 0.08f) * 0.75f : 0;
    PixelRect text{r.x0 + 10 * scale, r.y0 + lift, r.x1 - 10 * scale, r.y1 + lift};
    // Height divided by scale is back in reference pixels, which DrawText scales again: a button
    // 100 pixels high gets 42 pixel letters at any scale, if the label fits its width.
    DrawText(text, label, r.Height() / scale * 0.42f, Color::White(), TextAlign::Center, true);
    return clicked;
}

// The value follows the pointer from the press on, past the ends too, where it is clamped. It
// should come in between 0 and 1, since it is drawn unclamped.
bool UiDrawer::OverlaySlider(std::string_view id, const PixelRect& r, float& value, const Color& color) {
    if (overlay.pressedNow && r.Contains(overlay.pressX, overlay.pressY)) overlay.active = std::string(id);
    bool mine = overlay.active == id;
    bool changed = false;
    if (mine && (overlay.down || overlay.releasedNow)) {
        // A release does not update overlay.x, so its own position is used in that frame.
        float x = overlay.down ? overlay.x : overlay.releaseX;
        float v = std::clamp((x - r.x0) / std::max(1.0f, r.Width()), 0.0f, 1.0f);
        changed = v != value;
        value = v;
    }
    if (mine && overlay.releasedNow) overlay.active.clear();
    blocks.push_back(r);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    float h = r.Height(), track = h * 0.36f, cy = r.CenterY();
    float border = std::max(2.0f, 4 * scale);
    dl->AddRectFilled(ImVec2(r.x0, cy - track / 2), ImVec2(r.x1, cy + track / 2), U32(Color{1, 1, 1, 0.85f}),
                      track / 2);
    dl->AddRectFilled(ImVec2(r.x0, cy - track / 2), ImVec2(r.x0 + r.Width() * value, cy + track / 2),
                      U32(color), track / 2);
    dl->AddRect(ImVec2(r.x0, cy - track / 2), ImVec2(r.x1, cy + track / 2), U32(kInk), track / 2, 0, border);
    ImVec2 knob(r.x0 + r.Width() * value, cy);
    dl->AddCircleFilled(ImVec2(knob.x, knob.y + h * 0.06f), h * 0.42f, U32(Color{0.1f, 0.05f, 0.25f, 0.3f}),
                        32);
    dl->AddCircleFilled(knob, h * 0.42f, U32(Color::White()), 32);
    dl->AddCircle(knob, h * 0.42f, U32(kInk), 32, border);
    return changed;
}

}  // namespace scramble
