#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eld::engine {

// An RGBA8 colour texture kept on the CPU and uploaded on first use (again after a lost context).
class Texture {
public:
    // From a content file (PNG, JPEG via stb_image; WebP via libwebp). A missing or broken file gives
    // the magenta checker with a logged problem, never nullptr. Shared and cached by path.
    static std::shared_ptr<Texture> load(const std::string& path);
    static std::shared_ptr<Texture> from_pixels(int width, int height, std::vector<uint8_t> rgba);
    static std::shared_ptr<Texture> fallback();

    int width() const { return _width; }
    int height() const { return _height; }
    bool is_fallback() const { return _fallback; }
    // GL name, uploaded when needed; 0 without a context.
    uint32_t gl_name(uint32_t context_generation);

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
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eld::engine
