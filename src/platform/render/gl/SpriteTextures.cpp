/*
 * Turns sprite ids into GL textures and keeps them for later frames. Get tries overrides, then the
 * cache, and otherwise loads or paints an image for Upload. Both maps own their textures, but a
 * palette switch empties just the cache.
 */
#include "platform/render/gl/SpriteTextures.h"

#include "platform/core/Log.h"
#include "platform/render/gl/PngFile.h"
#include "platform/render/gl/SpritePainter.h"

namespace scramble {

SpriteTextures::~SpriteTextures() {
    for (auto& [id, tex] : textures) glDeleteTextures(1, &tex);
    for (auto& [id, tex] : overrides) glDeleteTextures(1, &tex);
}

// Leaves the new texture bound and the unpack alignment at 1.
GLuint SpriteTextures::Upload(const Image& image) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // The minifying filter below reads mip levels; without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

GLuint SpriteTextures::Get(const std::string& id) {
    if (id.empty()) return 0;
    if (auto it = overrides.find(id); it != overrides.end()) return it->second;
    if (auto it = textures.find(id); it != textures.end()) return it->second;
    Image image;
    if (!assetsDir.empty()) {
        auto file = assetsDir / "Sprites" / (id + ".png");
        std::error_code ec;
        // The error code keeps a failed lookup from throwing; the sprite is then painted.
        if (std::filesystem::exists(file, ec)) {
            std::string error;
            image = PngFile::Read(file, error);
            if (image.Empty()) Log::Diag("render", error);
        }
    }
    if (image.Empty()) image = SpritePainter::Paint(id, kPaintSize, safePalette);
    GLuint tex = Upload(image);
    textures[id] = tex;
    return tex;
}

void SpriteTextures::SetSafePalette(bool on) {
    if (on == safePalette) return;
    safePalette = on;
    // The interface asks for its textures anew every frame, so none is held past this.
    for (auto& [id, tex] : textures) glDeleteTextures(1, &tex);
    // Get would otherwise return the deleted names.
    textures.clear();
}

void SpriteTextures::SetOverride(const std::string& id, GLuint texture) {
    GLuint& slot = overrides[id];
    // A new entry starts at 0, and handing in the same texture again must not delete it.
    if (slot && slot != texture) glDeleteTextures(1, &slot);
    slot = texture;
}

}  // namespace scramble
