#pragma once
// GL ES 3 side of the 2D batcher: one shader, one vertex buffer, the atlas texture.
#include <cstdint>

#include "engine/render/shader_program.h"
#include "engine/ui/draw_list.h"

namespace eld::engine {

class GlyphAtlas;

// Draws a DrawList over whatever is in the framebuffer. Needs a current GL ES 3 context.
class GlUiRenderer {
public:
    ~GlUiRenderer();
    // Compiles the shader and makes the buffers; false (with a log line) when GL refuses.
    bool init();
    bool ready() const { return _shader.valid(); }
    // Drops GL objects without GL calls, after the context was lost; init() builds them again.
    void forget_gl();
    // Deletes the GL objects; the context must still be current.
    void release();

    // Draws the list in a framebuffer of fb_w × fb_h pixels where one UI pixel is scale pixels.
    // Uploads the atlas blocks placed since the last call first. Leaves blending on and depth test off.
    void render(const DrawList& list, GlyphAtlas& atlas, int fb_w, int fb_h, float scale);

    // Draw calls issued by the last render() (one per DrawCommand).
    int last_draw_calls() const { return _draw_calls; }

private:
    // Clears the whole atlas texture to transparent (the gaps between glyphs must be empty).
    void _clear_atlas_texture();

    ShaderProgram _shader;
    uint32_t _vao = 0, _vbo = 0, _ibo = 0, _atlas_tex = 0;
    int _u_proj = -1, _u_tex = -1, _u_aa = -1;
    uint32_t _atlas_generation = 0;
    // Blocks of the atlas's current generation already in the texture.
    size_t _atlas_blocks = 0;
    size_t _vbo_capacity = 0, _ibo_capacity = 0;
    int _draw_calls = 0;
};

}  // namespace eld::engine
