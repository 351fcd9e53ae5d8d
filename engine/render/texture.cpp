/*
 * Keeps an RGBA copy of each image in memory and creates the GL texture from it when gl_name() is
 * first called in a context. Updates change only the memory copy and widen a dirty rectangle,
 * which the next gl_name() uploads. Because the copy stays, a texture can be rebuilt after its
 * context is lost. Files come in through load(), which shares live textures by path and hands out
 * a checkerboard when reading or decoding fails.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <map>

#include <GLES3/gl3.h>

#include "engine/core/content_overlay.h"
#include "engine/render/gl_context.h"
#include "engine/render/image_io.h"

namespace eld::engine {

// The data must be exactly width * height * 4 bytes, 16 for a 2x2 image; anything else yields the
// fallback, not null.
std::shared_ptr<Texture> Texture::from_pixels(int width, int height, std::vector<uint8_t> rgba, bool smooth) {
    auto t = std::make_shared<Texture>();
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return fallback();
    t->_smooth = smooth;
    t->_width = width;
    t->_height = height;
    t->_pixels = std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::fallback() {
    static std::shared_ptr<Texture> tex = [] {
        auto t = std::make_shared<Texture>();
        t->_width = t->_height = 8;
        t->_pixels.resize(8 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool on = ((x / 2) + (y / 2)) % 2 == 0;
                uint8_t* p = &t->_pixels[size_t(y * 8 + x) * 4];
                p[0] = on ? 255 : 40;
                p[1] = 0;
                p[2] = on ? 255 : 40;
                p[3] = 255;
            }
        }
        // One instance is shared by every failed load, so this flag makes update_rect() refuse to
        // paint on it.
        t->_fallback = true;
        t->_smooth = false;
        return t;
    }();
    return tex;
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    // Weak entries let a texture die with its last user; a later load then reads the file again.
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    if (auto it = cache.find(path); it != cache.end()) {
        if (auto t = it->second.lock()) return t;
    }
    auto bytes = content().read(path);
    Image img;
    if (!bytes) {
        render_problem(path, "texture file missing; using the fallback texture");
        return fallback();
    }
    if (!decode_image(*bytes, &img)) {
        render_problem(path, "texture file cannot be decoded; using the fallback texture");
        return fallback();
    }
    auto t = from_pixels(img.width, img.height, std::move(img.rgba));
    cache[path] = t;
    return t;
}

Texture::~Texture() {
    if (_name && _generation == gl_generation()) glDeleteTextures(1, &_name);
}

uint32_t Texture::gl_name(uint32_t context_generation) {
    if (context_generation == 0) return 0;
    if (_name && _generation == context_generation) {
        if (_dirty_x0 < _dirty_x1 && _dirty_y0 < _dirty_y1) {
            // Only the changed rectangle, read straight out of the full CPU copy.
            glBindTexture(GL_TEXTURE_2D, _name);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Source rows are _width pixels apart although only the rectangle's width is copied
            // from each.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, _width);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, _dirty_x0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, _dirty_y0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, _dirty_x0, _dirty_y0, _dirty_x1 - _dirty_x0, _dirty_y1 - _dirty_y0,
                            GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
            // Unpack settings are context-wide and would skew other uploads if left set.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            // The smaller mip levels derive from level 0 and would otherwise keep the old image.
            if (_smooth) glGenerateMipmap(GL_TEXTURE_2D);
            _dirty_x0 = _dirty_y0 = _dirty_x1 = _dirty_y1 = 0;
        }
        return _name;
    }
    // First use, or the context was lost: the CPU copy already holds every update.
    _name = 0;
    glGenTextures(1, &_name);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
    // The unsmoothed case has no mipmaps, so its filter must not ask for them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, _smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (_smooth) glGenerateMipmap(GL_TEXTURE_2D);
    _generation = context_generation;
    _dirty_x0 = _dirty_y0 = _dirty_x1 = _dirty_y1 = 0;
    return _name;
}

bool Texture::update(const std::vector<uint8_t>& rgba) {
    if (rgba.size() != _pixels.size()) return false;
    return update_rect(0, 0, _width, _height, rgba.data());
}

bool Texture::update_rect(int x, int y, int w, int h, const uint8_t* rgba) {
    // Comparing x with _width - w avoids the overflow that x + w could hit.
    if (_fallback || !rgba || w <= 0 || h <= 0 || x < 0 || y < 0 || x > _width - w || y > _height - h) return false;
    const size_t row = size_t(w) * 4;
    for (int r = 0; r < h; ++r) {
        std::copy_n(rgba + size_t(r) * row, row, _pixels.data() + (size_t(y + r) * size_t(_width) + size_t(x)) * 4);
    }
    // An empty rectangle means nothing is pending. Otherwise the two are merged into their common
    // box: 2x2 updates at (0,0) and (6,6) send 8x8 pixels.
    if (_dirty_x0 >= _dirty_x1 || _dirty_y0 >= _dirty_y1) {
        _dirty_x0 = x;
        _dirty_y0 = y;
        _dirty_x1 = x + w;
        _dirty_y1 = y + h;
    } else {
        _dirty_x0 = std::min(_dirty_x0, x);
        _dirty_y0 = std::min(_dirty_y0, y);
        _dirty_x1 = std::max(_dirty_x1, x + w);
        _dirty_y1 = std::max(_dirty_y1, y + h);
    }
    return true;
}

}  // namespace eld::engine
