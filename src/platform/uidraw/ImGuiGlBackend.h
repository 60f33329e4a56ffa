#pragma once
// Draws Dear ImGui's draw lists with OpenGL 3.3 through epoxy. The game draws its own interface with
// ImGui's draw lists and needs no more than this: one shader, one stream of vertices, scissor rects
// and textures (the font atlas and sprite textures, passed as GL texture names).
#include <epoxy/gl.h>

struct ImDrawData;
struct ImDrawList;

namespace scramble {

class ImGuiGlBackend {
public:
    ImGuiGlBackend() = default;
    ~ImGuiGlBackend();
    ImGuiGlBackend(const ImGuiGlBackend&) = delete;
    ImGuiGlBackend& operator=(const ImGuiGlBackend&) = delete;

    /// Compiles the shader and uploads the current ImGui context's font atlas. [Limit: GL 3.3 current]
    bool Init();
    /// Draws into the bound framebuffer of `width` x `height` pixels.
    void Render(const ImDrawData& data, int width, int height);

    /// Pictures live side by side in one texture, so that the pictures drawn one after another in a
    /// frame go to the driver as one draw; Render blends that texture as premultiplied colour.
    GLuint Atlas() const { return atlas; }
    int AtlasWidth() const { return atlasWidth; }
    int AtlasHeight() const { return atlasHeight; }
    /// Room of `width` x `height` texels in the atlas (made on first use), at `x`, `y`; false when it
    /// is full.
    bool Reserve(int width, int height, int& x, int& y);
    /// Lets go of every picture in the atlas; `grow` makes it twice as high (within the driver's
    /// largest texture), for when one frame's pictures did not fit.
    void ClearAtlas(bool grow);
    /// Paints `list` (laid out in the picture's pixels, y down) into the atlas's `width` x `height`
    /// texels at `x`, `y`, cleared to transparent, with colour premultiplied by coverage, so that
    /// drawing the picture 1:1 on whole pixels blends as drawing the list there would. Keeps the
    /// bound framebuffer and viewport. The picture's rows run bottom up. Painted with `samples`
    /// samples a pixel, as the frame it goes into is drawn.
    void Paint(const ImDrawList& list, int x, int y, int width, int height, int samples);
    /// Samples a pixel of the bound draw framebuffer.
    static int TargetSamples();

private:
    GLuint program = 0, vao = 0, vbo = 0, ebo = 0, fontTexture = 0;
    GLuint atlas = 0;
    int atlasWidth = 2048, atlasHeight = 1024;
    // Shelves filled left to right: the free space starts at shelfX on the shelf at shelfY.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    GLint projLoc = -1, texLoc = -1;
};

}  // namespace scramble
