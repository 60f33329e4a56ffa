#pragma once
// OpenGL textures of sprite ids, made on first use: from assets/Sprites/<id>.png when the file
// exists, otherwise painted by SpritePainter. Pictures made elsewhere (a stage's course rendered
// from above) are handed in with SetOverride.
#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/render/gl/Image.h"

namespace scramble {

class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// Pictures under assetsDir/Sprites take precedence over painted ones.
    void SetAssetsDir(std::filesystem::path dir) { assetsDir = std::move(dir); }
    /// The texture of `id` (0 for an empty id). [Limit: a GL context is current]
    GLuint Get(const std::string& id);
    /// Uses `texture` for `id` from now on, and owns it (a texture it replaces is deleted).
    void SetOverride(const std::string& id, GLuint texture);
    bool HasOverride(const std::string& id) const { return overrides.count(id) != 0; }
    /// Uploads an image as a mipmapped, linearly filtered texture owned by the caller.
    static GLuint Upload(const Image& image);
    /// Paints colour words in the colour-blind-safe palette from now on; the painted pictures made
    /// before are painted again when next asked for.
    void SetSafePalette(bool on);

    /// Side in pixels of painted sprites.
    static constexpr int kPaintSize = 192;

private:
    std::filesystem::path assetsDir;
    std::map<std::string, GLuint> textures;
    std::map<std::string, GLuint> overrides;
    bool safePalette = false;
};

}  // namespace scramble
