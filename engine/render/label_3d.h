#pragma once
#include <functional>
#include <string>

#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/node.h"

namespace eld::engine {

// How a label's text looks when it is turned into pixels.
struct LabelStyle {
    int font_size = 32;
    // Outline thickness in pixels (0 = none).
    int outline = 0;
    Color color{1.0f};
    Color outline_color{0.0f, 0.0f, 0.0f, 1.0f};
    bool operator==(const LabelStyle&) const = default;
};

// Text in the 3D world that always faces the camera (coin amounts, names over units). The text is
// turned into pixels by the rasterizer the UI toolkit installs (it owns the fonts); without one the
// label draws nothing.
class Label3D : public Node {
public:
    // Makes an RGBA image (top row first) of the text in the style; false when it cannot.
    using Rasterizer = std::function<bool(const std::string& text, const LabelStyle& style, Image* out)>;
    static void set_rasterizer(Rasterizer fn);
    static bool has_rasterizer();

    std::string text;
    LabelStyle style;
    // World units per pixel of the rasterized text.
    float pixel_size = 0.01f;
    // Multiplied with the text's colours; fade a label through modulate.a.
    Color modulate{1.0f};
    // Drawn over everything (no depth test).
    bool on_top = false;

    void collect(RenderQueue& queue, const glm::mat4& world) override;
    // How often the text was turned into pixels (changes of text or style only).
    int rasterized_count() const { return _rasterized; }

private:
    void _rebuild();

    std::string _built_text;
    LabelStyle _built_style;
    bool _built = false;
    bool _built_on_top = false;
    MeshPtr _mesh;
    MaterialPtr _material;
    int _rasterized = 0;
};

}  // namespace eld::engine
