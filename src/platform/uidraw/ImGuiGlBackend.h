#pragma once
// Draws Dear ImGui's draw lists with OpenGL 3.3 through epoxy. The game draws its own interface with
// ImGui's draw lists and needs no more than this: one shader, one stream of vertices, scissor rects
// and textures (the font atlas and sprite textures, passed as GL texture names).
#include <epoxy/gl.h>

struct ImDrawData;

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

private:
    GLuint program = 0, vao = 0, vbo = 0, ebo = 0, fontTexture = 0;
    GLint projLoc = -1, texLoc = -1;
};

}  // namespace scramble
