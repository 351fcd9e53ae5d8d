#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eld::engine {

// The one place stb_image and stb_image_write are compiled; use these instead of including the
// implementation elsewhere.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// PNG, JPEG, BMP, TGA (stb_image) and WebP (libwebp) from bytes in memory; false when undecodable.
bool decode_image(const std::string& bytes, Image* out);
// Writes an RGBA8 image as PNG; folders are made as needed. False when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace eld::engine
