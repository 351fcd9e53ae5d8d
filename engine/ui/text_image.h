#pragma once
// Text drawn into an RGBA picture: camera-facing 3D labels (damage numbers, names) use it as the
// texture of a billboard.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/text_layout.h"

namespace eld::engine {

// A picture of a text with its outline, at the UI's raster scale (sharp at the screen's density).
class TextImage {
public:
    // RGBA8 (straight alpha, top row first). False when the text is empty or no font is open.
    static bool render(std::string_view text, const TextStyle& style, float wrap_width, int& width, int& height,
                       std::vector<uint8_t>& rgba);
    // The same as a texture for the renderer; nullptr when nothing could be drawn.
    static TexturePtr texture(std::string_view text, const TextStyle& style, float wrap_width = 0.0f);
};

}  // namespace eld::engine
