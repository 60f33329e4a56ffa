/*
 * Saves and loads pictures through libpng's simplified interface, fixing both directions to 8-bit
 * RGBA so that the bytes match Image's layout.
 */
#include "platform/render/gl/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace scramble {

bool PngFile::Write(const std::filesystem::path& path, const Image& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 stands for tightly packed rows.
    if (!png_image_write_to_file(&png, path.string().c_str(), 0, image.rgba.data(), 0, nullptr)) {
        error = "cannot write '" + path.string() + "': " + png.message;
        return false;
    }
    return true;
}

Image PngFile::Read(const std::filesystem::path& path, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.string().c_str())) {
        error = "cannot read '" + path.string() + "': " + png.message;
        return {};
    }
    // Must follow the header read, which fills in the file's own format; the change makes libpng
    // convert to four bytes a pixel, the size Image allocates.
    png.format = PNG_FORMAT_RGBA;
    Image out(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        error = "cannot decode '" + path.string() + "': " + png.message;
        png_image_free(&png);
        return {};
    }
    return out;
}

}  // namespace scramble
