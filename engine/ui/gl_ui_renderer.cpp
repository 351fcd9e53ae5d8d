/*
 * Turns a frame's DrawList into GL ES 3 draw calls, using one shader for glyphs, images, plain
 * triangles and rounded boxes. render() is the per-frame path: it builds the GL objects if there
 * are none, brings the atlas texture up to date, uploads the vertices and indices, then walks the
 * commands in order. The atlas generation and block count kept here record how much of the
 * GlyphAtlas the texture already holds. release() and forget_gl() both end in the same zeroed
 * state, from which init() can start again.
 */
#include "engine/ui/gl_ui_renderer.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "engine/ui/glyph_atlas.h"

namespace eld::engine {
namespace {

// The attribute locations must match the indices init() passes to glVertexAttribPointer. UI y
// grows downward and clip space y upward, hence the flipped sign for y.
const char* VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_rect;
layout(location = 5) in vec4 a_border;
uniform vec2 u_proj;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_rect;
out vec4 v_border;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_rect = a_rect;
    v_border = a_border;
    gl_Position = vec4(a_pos.x * u_proj.x - 1.0, 1.0 - a_pos.y * u_proj.y, 0.0, 1.0);
}
)";

// Atlas pixels are premultiplied; vertex colours are straight and premultiplied here.
const char* FRAGMENT_SHADER = R"(#version 300 es
precision mediump float;
uniform sampler2D u_tex;
uniform float u_aa;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_rect;
in vec4 v_border;
out vec4 o_color;
void main() {
    vec4 tint = vec4(v_color.rgb * v_color.a, v_color.a);
    if (v_rect.x <= 0.0) {
        o_color = texture(u_tex, v_uv) * tint;
        return;
    }
    vec2 q = abs(v_local) - v_rect.xy + vec2(v_rect.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_rect.z;
    float outer = clamp(0.5 - d / u_aa, 0.0, 1.0);
    vec4 fill = tint;
    if (v_rect.w > 0.0) {
        vec4 border = vec4(v_border.rgb * v_border.a, v_border.a);
        float inner = clamp(0.5 - (d + v_rect.w) / u_aa, 0.0, 1.0);
        fill = mix(border, tint, inner);
    }
    o_color = fill * outer;
}
)";

}  // namespace

// No GL here: the UI outlives the app's context, and deleting names without one is an error.
GlUiRenderer::~GlUiRenderer() { forget_gl(); }

// Zeroing the capacities matters as much as the names: new buffers have no storage, and a stale
// capacity would make render() skip glBufferData and write into nothing.
void GlUiRenderer::forget_gl() {
    _shader.forget();
    _vao = _vbo = _ibo = _atlas_tex = 0;
    _vbo_capacity = _ibo_capacity = 0;
    _atlas_generation = 0;
    _atlas_blocks = 0;
}

// The names must be deleted before forget_gl() zeroes them.
void GlUiRenderer::release() {
    _shader.release();
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_atlas_tex) glDeleteTextures(1, &_atlas_tex);
    forget_gl();
}

// Does nothing once the shader is valid. A failed build returns before any buffer or texture is
// made, and render() tries again on its next call.
bool GlUiRenderer::init() {
    if (_shader.valid()) return true;
    std::string log;
    if (!_shader.build(VERTEX_SHADER, FRAGMENT_SHADER, &log)) {
        std::fprintf(stderr, "eldspire: UI shader does not build: %s\n", log.c_str());
        return false;
    }
    _u_proj = _shader.location("u_proj");
    _u_tex = _shader.location("u_tex");
    _u_aa = _shader.location("u_aa");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
    // bound at the time of its glVertexAttribPointer call, so both buffers are bound before the
    // attributes are described.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: the shader sees 0..255 as 0..1, so a byte of 51 arrives as 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, rect)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, border_color)));
    glBindVertexArray(0);

    glGenTextures(1, &_atlas_tex);
    glBindTexture(GL_TEXTURE_2D, _atlas_tex);
    // Allocates the page without contents; _clear_atlas_texture() gives it defined pixels before
    // glyphs go in.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GlyphAtlas::SIZE, GlyphAtlas::SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _atlas_generation = 0;
    return true;
}

// Clears on the GPU through a temporary framebuffer with the atlas attached, which avoids
// uploading a full page of zeros. The caller's framebuffer binding and scissor switch are put
// back.
void GlUiRenderer::_clear_atlas_texture() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _atlas_tex, 0);
    // glClear obeys the scissor, so one left enabled would keep old glyphs outside its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &fbo);
}

void GlUiRenderer::render(const DrawList& list, GlyphAtlas& atlas, int fb_w, int fb_h, float scale) {
    _draw_calls = 0;
    if (!_shader.valid() && !init()) return;
    // Atlas: after a reset (or with a fresh texture) the page is cleared and every block goes up;
    // otherwise only the blocks placed since the last frame.
    glBindTexture(GL_TEXTURE_2D, _atlas_tex);
    // RGBA rows are always a multiple of 4 bytes (3 pixels are 12), so this alignment adds no
    // padding to the tightly packed blocks.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (_atlas_generation != atlas.generation()) {
        _clear_atlas_texture();
        glBindTexture(GL_TEXTURE_2D, _atlas_tex);
        _atlas_generation = atlas.generation();
        _atlas_blocks = 0;
    }
    const auto& blocks = atlas.blocks();
    // The member itself is the loop counter, so progress carries over between frames: with 40
    // blocks uploaded and 43 in the atlas, only indices 40 to 42 are sent.
    for (; _atlas_blocks < blocks.size(); ++_atlas_blocks) {
        const GlyphAtlas::Block& b = blocks[_atlas_blocks];
        glTexSubImage2D(GL_TEXTURE_2D, 0, b.x, b.y, b.w, b.h, GL_RGBA, GL_UNSIGNED_BYTE, atlas.pixels_of(b));
    }
    // Comes after the uploads, so the texture keeps up with the atlas even in a frame that draws
    // nothing.
    if (list.commands().empty()) return;

    const size_t vbytes = list.vertices().size() * sizeof(UiVertex);
    const size_t ibytes = list.indices().size() * sizeof(uint32_t);
    // GL state of the batch; set again after a callback has drawn with its own.
    auto setup = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, fb_w, fb_h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The fragment shader outputs premultiplied colour, so the source factor is GL_ONE;
        // GL_SRC_ALPHA would apply alpha twice and darken soft edges.
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _shader.use();
        // UI pixels to clip space: x * 2 * scale / fb_w - 1.
        glUniform2f(_u_proj, 2.0f * scale / float(fb_w), 2.0f * scale / float(fb_h));
        glUniform1i(_u_tex, 0);
        // One framebuffer pixel in UI units, the width of the edge fade: at scale 2 it is 0.5.
        glUniform1f(_u_aa, 1.0f / scale);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        glActiveTexture(GL_TEXTURE0);
    };
    // Must precede the uploads, which go to the buffers bound here.
    setup();
    if (vbytes > _vbo_capacity) {
        // Doubling leaves room to grow: a frame of 1000 bytes reserves 2000, so a later one of
        // 1600 needs no new storage.
        _vbo_capacity = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vbo_capacity), nullptr, GL_STREAM_DRAW);
    }
    if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), list.vertices().data());
    if (ibytes > _ibo_capacity) {
        _ibo_capacity = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_ibo_capacity), nullptr, GL_STREAM_DRAW);
    }
    if (ibytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), list.indices().data());
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.callback) {
            glDisable(GL_SCISSOR_TEST);
            // With no vertex array of ours bound, the callback's own attribute and index buffer
            // setup cannot change _vao.
            glBindVertexArray(0);
            (*cmd.callback)(cmd.callback_rect, scale, fb_w, fb_h);
            setup();
            continue;
        }
        if (cmd.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, cmd.texture ? cmd.texture : _atlas_tex);
        if (cmd.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // GL's scissor origin is the bottom-left corner.
            const int x = int(std::floor(cmd.clip.left() * scale));
            // Rounds outward so partly covered pixels stay visible: at scale 1.5, left 3 and right
            // 11 become 4 and 17, a width of 13.
            const int r = int(std::ceil(cmd.clip.right() * scale));
            const int t = int(std::floor(cmd.clip.top() * scale));
            const int b = int(std::ceil(cmd.clip.bottom() * scale));
            glScissor(x, fb_h - b, std::max(0, r - x), std::max(0, b - t));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The last argument is a byte offset into the bound index buffer: first = 6 gives 24.
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(cmd.first) * sizeof(uint32_t)));
        ++_draw_calls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace eld::engine
