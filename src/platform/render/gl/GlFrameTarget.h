#pragma once
// An offscreen framebuffer: colour and depth, optionally multisampled, read back as an Image.
// Screenshots and course pictures draw into one.
#include <epoxy/gl.h>

#include "platform/render/gl/Image.h"

namespace scramble {

class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    /// (Re)creates the buffers; `samples` > 1 multisamples. False when the driver refuses.
    bool Create(int width, int height, int samples = 1);
    /// The framebuffer to draw into.
    GLuint DrawFramebuffer() const { return samples > 1 ? msaaFbo : fbo; }
    /// Resolves multisampling into the single-sampled texture.
    void Resolve();
    /// The resolved colour texture (after Resolve).
    GLuint Texture() const { return colorTex; }
    /// Resolves and reads the pixels back, rows from the top.
    Image Read();
    int Width() const { return width; }
    int Height() const { return height; }

private:
    void Release();
    GLuint fbo = 0, colorTex = 0, depthRb = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int width = 0, height = 0, samples = 1;
};

}  // namespace scramble
