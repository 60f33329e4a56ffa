/*
 * Draws ImGui's draw data with OpenGL 3.3 and keeps an atlas texture of pictures painted ahead of
 * time. Init must succeed before Render or Paint is used. Reserve finds room in the atlas,
 * creating the texture at first need, and Paint draws a list off screen through Render and copies
 * the pixels to that place. Render recognises the atlas by its texture name and switches blending
 * for it, because painted pictures hold premultiplied colour. After ClearAtlas the places given
 * out before are free for reuse, so pictures must be reserved and painted again.
 */
#include "platform/uidraw/ImGuiGlBackend.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace scramble {

namespace {
// Attribute locations 0, 1 and 2 must match the pointers set up in Init.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uProj * vec4(aPos, 0.0, 1.0); }
)";
// Vertex colour times texel. Untextured shapes go the same way, as ImGui points them at a white
// texel of the font texture.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Returns 0 on a compile error, which is never the name of a real shader, so Init can test for it.
GLuint CompileStage(GLenum stage, const char* src) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// The GL context that made these objects must be current here.
ImGuiGlBackend::~ImGuiGlBackend() {
    if (program) glDeleteProgram(program);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
    if (fontTexture) glDeleteTextures(1, &fontTexture);
    if (atlas) glDeleteTextures(1, &atlas);
}

// Needs a current GL context and an ImGui context whose fonts have been added, since the font
// texture is built here once.
bool ImGuiGlBackend::Init() {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, kVertex), fs = CompileStage(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return false;
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program keeps what it needs; the shaders themselves go away with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    projLoc = glGetUniformLocation(program, "uProj");
    texLoc = glGetUniformLocation(program, "uTex");

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    // The vertex array records the attribute layout together with the buffer bound to
    // GL_ARRAY_BUFFER at each pointer call, so `vbo` must be bound first.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Normalised: the colour's four bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    // Long outlined texts pass 65,536 vertices in one list; base vertices let ImGui split them.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.BackendRendererName = "scramble_gl33";
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // The pixels belong to ImGui's font atlas and are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The minifying filter reads mipmaps; without them the texture would be incomplete and text
    // would not draw properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    // ImGui puts this id into its draw commands, and Render casts it back to a texture name.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture)));
    return true;
}

// `width` and `height` are the target's size in pixels, while the draw data has its own display
// units. Blending and scissoring are off afterwards, and the viewport stays as set here.
void ImGuiGlBackend::Render(const ImDrawData& data, int width, int height) {
    if (width <= 0 || height <= 0) return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour uses straight alpha. Alpha has a factor of its own, so that the target's alpha builds
    // up as coverage, which Paint depends on.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    const float L = data.DisplayPos.x, R = data.DisplayPos.x + data.DisplaySize.x;
    const float T = data.DisplayPos.y, B = data.DisplayPos.y + data.DisplaySize.y;
    // Orthographic projection, column by column: the left edge goes to -1, the right to 1, the top
    // to 1 and the bottom to -1. With L = 0 and R = 800, x = 200 gives 200 * 2 / 800 - 1 = -0.5.
    const float proj[16] = {2 / (R - L),       0, 0, 0, 0, 2 / (T - B), 0, 0, 0, 0, -1, 0, (R + L) / (L - R),
                            (T + B) / (B - T), 0, 1};
    glUseProgram(program);
    glUniformMatrix4fv(projLoc, 1, GL_FALSE, proj);
    glUniform1i(texLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding is stored in the vertex array, so this has to follow
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    // Tracks the blend mode now in force, starting from the straight alpha set above.
    bool premultiplied = false;
    // Pixels per display unit: an 800-wide display on a 1600-pixel target gives 2.
    float sx = data.DisplaySize.x > 0 ? float(width) / data.DisplaySize.x : 1;
    float sy = data.DisplaySize.y > 0 ? float(height) / data.DisplaySize.y : 1;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * int(sizeof(ImDrawVert))),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * int(sizeof(ImDrawIdx))),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Callback commands are skipped, not run.
            if (cmd.UserCallback) continue;
            float x0 = (cmd.ClipRect.x - L) * sx, y0 = (cmd.ClipRect.y - T) * sy;
            float x1 = (cmd.ClipRect.z - L) * sx, y1 = (cmd.ClipRect.w - T) * sy;
            // An empty rectangle shows nothing, and glScissor rejects a negative size.
            if (x1 <= x0 || y1 <= y0) continue;
            // The scissor box counts from the bottom, clip rectangles from the top. With a height
            // of 1080, a clip from y 100 to 300 starts at 1080 - 300 = 780 and is 200 high.
            glScissor(GLint(x0), GLint(float(height) - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
            GLuint texture = GLuint(reinterpret_cast<intptr_t>(cmd.GetTexID()));
            // Atlas pictures already have their colour multiplied by alpha; doing it again would
            // darken their soft edges. The test on `atlas` keeps texture 0 from matching before
            // the atlas exists.
            if (bool picture = texture == atlas && atlas; picture != premultiplied) {
                premultiplied = picture;
                glBlendFuncSeparate(picture ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            // The vertex offset is added to each index, which lets 16-bit indices reach past the
            // first 65,536 vertices. The index offset counts indices and is turned into bytes.
            glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)),
                                     GLint(cmd.VtxOffset));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Fills the atlas in shelves, left to right and then on to the next row, each shelf as high as its
// tallest picture. In an atlas 100 wide, a 60 x 20 picture lands at (0, 0); a 50 x 10 one would
// end at 61 + 50 = 111, so it opens a shelf at (0, 21). On false, `x` and `y` are left alone.
bool ImGuiGlBackend::Reserve(int width, int height, int& x, int& y) {
    if (!atlas) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        // The wanted size is cut to what the driver allows before the texture is made.
        atlasWidth = std::min(atlasWidth, int(largest));
        atlasHeight = std::min(atlasHeight, int(largest));
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // Drawn 1:1 on whole pixels: nearest sampling gives back exactly the pixels painted.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasWidth, atlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    // A texel of space between pictures, so that no sampling can reach a neighbour.
    constexpr int kGap = 1;
    if (width <= 0 || height <= 0 || width > atlasWidth) return false;
    if (shelfX + width > atlasWidth) {
        shelfY += shelfHeight + kGap;
        shelfX = shelfHeight = 0;
    }
    if (shelfY + height > atlasHeight) return false;
    x = shelfX, y = shelfY;
    shelfX += width + kGap;
    shelfHeight = std::max(shelfHeight, height);
    return true;
}

// Forgets the places handed out. With `grow` the height also doubles, unless that would pass the
// driver's limit, in which case the size stays. Reallocating drops the old pixels but keeps the
// texture name, so ids already in use still point at the atlas.
void ImGuiGlBackend::ClearAtlas(bool grow) {
    shelfX = shelfY = shelfHeight = 0;
    if (!grow || !atlas) return;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (atlasHeight * 2 > largest) return;
    atlasHeight *= 2;
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasWidth, atlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

// Samples of the framebuffer bound for drawing now, 0 when it is not multisampled. Ask before
// binding another target.
int ImGuiGlBackend::TargetSamples() {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

// The list is drawn with (0, 0) as the picture's top left corner; `x` and `y` are its place in the
// atlas, as Reserve gives it. The framebuffer bindings and viewport are put back at the end, so
// this can run in the middle of a frame.
void ImGuiGlBackend::Paint(const ImDrawList& list, int x, int y, int width, int height, int samples) {
    if (width <= 0 || height <= 0 || !atlas) return;
    GLint drawFbo = 0, readFbo = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Painted into buffers of its own and copied into the picture through memory: a software driver
    // finishes the frame's drawing whenever a frame samples a texture that was ever drawn into.
    // A multisampled frame covers thin edges by samples: the picture is painted the same way and
    // resolved, so that its edges match the shapes drawn into that frame.
    GLuint fbos[2] = {}, colors[2] = {};
    // Buffer 0 has one sample per pixel and is the one read back. Buffer 1 exists when
    // multisampling is wanted and takes the drawing instead.
    int buffers = samples > 1 ? 2 : 1;
    glGenFramebuffers(buffers, fbos);
    glGenRenderbuffers(buffers, colors);
    for (int i = 0; i < buffers; ++i) {
        glBindRenderbuffer(GL_RENDERBUFFER, colors[i]);
        if (i == 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        // The last buffer made stays bound, so the clear and the drawing below go to the
        // multisampled one if there is one.
        glBindFramebuffer(GL_FRAMEBUFFER, fbos[i]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colors[i]);
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // ImDrawData wants non-const pointers; Render reads the list without changing it.
    ImDrawList* lists[] = {const_cast<ImDrawList*>(&list)};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    data.DisplayPos = ImVec2(0, 0);
    data.DisplaySize = ImVec2(float(width), float(height));
    data.FramebufferScale = ImVec2(1, 1);
    // Over a transparent start, "source alpha, one minus source alpha" for colour and "one, one minus
    // source alpha" for alpha leave colour premultiplied by coverage.
    Render(data, width, height);
    if (buffers == 2) {
        // glReadPixels cannot read a multisampled framebuffer, so the samples are first resolved
        // into buffer 0.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos[1]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbos[0]);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos[0]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows come back bottom first and go into the atlas in that order, so the picture's top lies
    // at the larger v coordinate, the reverse of the font texture.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFbo));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Deleted after the earlier framebuffers are bound again, since deleting a bound one would
    // reset the binding to the default framebuffer.
    glDeleteFramebuffers(buffers, fbos);
    glDeleteRenderbuffers(buffers, colors);
}

}  // namespace scramble
