#pragma once
// Draws Dear ImGui's draw lists with OpenGL 3.3 through epoxy. The game draws its own interface with
// ImGui's draw lists and needs no more than this: one shader, one stream of vertices, scissor rects
// and textures (the font atlas and sprite textures, passed as GL texture names).
#include <epoxy/gl.h>

#include <vector>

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

    /// A texture of `width` x `height` pixels for Paint; Render blends it as premultiplied colour.
    GLuint NewPicture(int width, int height);
    /// Paints `list` (laid out in the picture's pixels, y down) into a picture cleared to transparent,
    /// with colour premultiplied by coverage, so that drawing the picture 1:1 on whole pixels blends
    /// as drawing the list there would. Keeps the bound framebuffer and viewport. The picture's rows
    /// run bottom up. Painted with `samples` samples a pixel, as the frame it goes into is drawn.
    void Paint(const ImDrawList& list, int width, int height, GLuint picture, int samples);
    /// Samples a pixel of the bound draw framebuffer.
    static int TargetSamples();
    void DeletePicture(GLuint picture);

private:
    bool IsPicture(GLuint texture) const;

    GLuint program = 0, vao = 0, vbo = 0, ebo = 0, fontTexture = 0;
    std::vector<GLuint> pictures;
    GLint projLoc = -1, texLoc = -1;
};

}  // namespace scramble
