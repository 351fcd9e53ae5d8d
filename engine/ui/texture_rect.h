#pragma once
// Shows a GL texture (a picture, or the 3D preview's image) stretched over the control.
#include <functional>

#include "engine/ui/control.h"

namespace eld::engine {

// A textured box. The texture name is asked for each frame, so a render target can change it.
class TextureRect : public Control {
public:
    std::function<uint32_t()> texture;
    Vec2 uv0{0.0f, 0.0f}, uv1{1.0f, 1.0f};
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    void draw_self(DrawList& list) override {
        const uint32_t name = texture ? texture() : 0;
        if (name) list.image(_rect, name, uv0, uv1, tint);
    }
};

}  // namespace eld::engine
