/*
 * Owns an off-screen framebuffer with a colour texture and a depth-stencil buffer, and optionally
 * a multisampled twin. Create builds them, Resolve copies the twin's colour into the
 * single-sampled one, and Read resolves first and then returns the pixels as an image. All of
 * this, the destructor included, needs the OpenGL context that owns the objects to be current.
 */
#include "platform/render/gl/GlFrameTarget.h"

#include <cstring>

namespace scramble {

GlFrameTarget::~GlFrameTarget() {
    Release();
}

void GlFrameTarget::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorTex) glDeleteTextures(1, &colorTex);
    if (depthRb) glDeleteRenderbuffers(1, &depthRb);
    if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
    if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
    if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
    // Zeroed names make a second Release do nothing, which Create and the destructor depend on.
    fbo = colorTex = depthRb = msaaFbo = msaaColor = msaaDepth = 0;
}

// Frees the old objects first, so it can be called again for a new size. The result tells whether
// the single-sampled framebuffer is complete; failing to get multisampling does not make it false.
bool GlFrameTarget::Create(int w, int h, int s) {
    Release();
    width = w, height = h, samples = s;
    glGenTextures(1, &colorTex);
    glBindTexture(GL_TEXTURE_2D, colorTex);
    // The null pointer allocates storage without filling it, so the contents are undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 1) {
        glGenRenderbuffers(1, &msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // No multisampling on this driver: draw single-sampled instead.
            glDeleteFramebuffers(1, &msaaFbo);
            glDeleteRenderbuffers(1, &msaaColor);
            glDeleteRenderbuffers(1, &msaaDepth);
            msaaFbo = msaaColor = msaaDepth = 0;
            // Makes Resolve return early, since there is no longer a second framebuffer to copy
            // from.
            samples = 1;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void GlFrameTarget::Resolve() {
    if (samples <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    // Averages the samples of each pixel. Source and target rectangles match because a
    // multisampled blit cannot scale; depth is not copied.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image GlFrameTarget::Read() {
    Resolve();
    Image img(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // OpenGL reads bottom row first.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 swap, then 1 and 3, and row 2
    // stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = img.rgba.data() + size_t(y) * row;
        uint8_t* b = img.rgba.data() + size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Alpha is every fourth byte from index 3. It is set to opaque so that values left by blending
    // do not make the image see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace scramble
