#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eld::engine {

// An RGBA8 colour texture kept on the CPU and uploaded on first use (again after a lost context).
// Pixel updates change the CPU copy and reach the GL object at its next use, without a new object.
class Texture {
public:
    // From a content file (PNG, JPEG via stb_image; WebP via libwebp). A missing or broken file gives
    // the magenta checker with a logged problem, never nullptr. Shared and cached by path.
    static std::shared_ptr<Texture> load(const std::string& path);
    // Rows top first as images have them (row 0 is v = 0). smooth: linear filter with mipmaps;
    // otherwise nearest texels and no mipmaps (masks and lookup tables read texel by texel).
    static std::shared_ptr<Texture> from_pixels(int width, int height, std::vector<uint8_t> rgba, bool smooth = true);
    static std::shared_ptr<Texture> fallback();

    int width() const { return _width; }
    int height() const { return _height; }
    bool is_fallback() const { return _fallback; }
    // GL name, uploaded when needed (pending pixel updates included); 0 without a context.
    uint32_t gl_name(uint32_t context_generation);

    // Replaces every pixel (width * height * 4 bytes); false, changing nothing, on a size mismatch
    // or for the shared fallback texture.
    bool update(const std::vector<uint8_t>& rgba);
    // Replaces the pixels of a rectangle: x, y from the first row and column, rgba holding w * h
    // pixels row after row. False, changing nothing, when the rectangle leaves the texture.
    bool update_rect(int x, int y, int w, int h, const uint8_t* rgba);
    // The CPU copy, rows as given to from_pixels.
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
    uint32_t _name = 0;
    uint32_t _generation = 0;
    bool _fallback = false;
    bool _smooth = true;
    // Rectangle of pixels changed since the last upload, [min, max) in texels; empty when min >= max.
    int _dirty_x0 = 0, _dirty_y0 = 0, _dirty_x1 = 0, _dirty_y1 = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eld::engine
