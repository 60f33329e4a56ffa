#pragma once
#include <filesystem>
#include <string>

#include "platform/render/gl/Image.h"

namespace scramble {

/// PNG files through libpng.
class PngFile {
public:
    /// Writes `image` as an 8-bit RGBA PNG; false with `error` set when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const Image& image, std::string& error);
    /// Reads an 8-bit RGBA (or convertible) PNG; an empty image with `error` set on failure.
    static Image Read(const std::filesystem::path& path, std::string& error);
};

}  // namespace scramble
