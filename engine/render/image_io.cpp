/*
 * Turns encoded image bytes into tightly packed RGBA8 pixels and writes such pixels out as PNG.
 * Decoding asks libwebp first and hands whatever it does not recognise to stb_image; both paths
 * copy the pixels into the caller's vector and free the decoder's own buffer.
 */
#include "engine/render/image_io.h"

#include <filesystem>

#include <webp/decode.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_NO_STDIO_WRITE_WARNING
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eld::engine {

bool decode_image(const std::string& bytes, Image* out) {
    if (bytes.empty()) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    int w = 0, h = 0;
    // Reads the header only, so a WebP with a broken body fails below without reaching stb_image.
    if (WebPGetInfo(data, bytes.size(), &w, &h)) {
        uint8_t* px = WebPDecodeRGBA(data, bytes.size(), &w, &h);
        if (!px) return false;
        out->width = w;
        out->height = h;
        out->rgba.assign(px, px + size_t(w) * size_t(h) * 4);
        WebPFree(px);
        return true;
    }
    int channels = 0;
    // The final 4 forces RGBA whatever the file holds; `channels` merely receives the file's own
    // count.
    stbi_uc* px = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &channels, 4);
    if (!px) return false;
    out->width = w;
    out->height = h;
    out->rgba.assign(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    return true;
}

bool write_png(const std::string& path, int width, int height, const uint8_t* rgba) {
    std::filesystem::path p(path);
    std::error_code ec;
    // A folder error is ignored here and shows up as the failed write below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace eld::engine
