/*
 * Draws a frame from a RenderQueue with OpenGL ES 3: shadow map first, then opaque shapes, sky,
 * particles, blended shapes and overlays into an offscreen target, then glow and tone mapping into
 * the default framebuffer. init has to succeed before render. Within a frame the helpers share
 * state through members, so order matters: _setup_sun provides the light frustum that
 * _build_batches culls with, and _build_batches uploads the instances that the draws read. A
 * generation number ties GL names to one context; shutdown deletes them while it is current,
 * forget merely drops them.
 */
#include "engine/render/render_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/custom_shader.h"
#include "engine/render/gl_context.h"
#include "engine/render/gpu_particles.h"
#include "engine/render/instanced_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader_sources.h"
#include "engine/render/texture.h"

namespace eld::engine {

namespace {

// Raised before use, so the first device gets 1 and 0 stays free to mean that no context is set
// up.
uint32_t g_next_generation = 0;

// Stands in for items queued without a material. Being static, it has one address, so such items
// sort and batch together.
Material& default_material() {
    static Material m;
    return m;
}

// The material a shadow caster is drawn with: its own when the depth pass needs what it holds (a
// texture or alpha cut, a billboard, a custom shader), else one of two shared plain ones.
Material* shadow_material(Material& m) {
    // The initializer belongs to two_sided only; one_sided is a default material. Both are static
    // because batches are joined by comparing material pointers.
    static Material one_sided, two_sided = [] {
        Material two;
        two.double_sided = true;
        return two;
    }();
    if (m.texture || m.alpha_cut > 0.0f || m.billboard || m.shader || !m.params.empty()) return &m;
    return m.double_sided ? &two_sided : &one_sided;
}

// Drawn in place of a material whose custom shader is marked broken.
Material& broken_material() {
    static MaterialPtr m = make_fallback_material();
    return *m;
}

// Approximates the step from display colour to linear light with a 2.2 power, so 0.5 becomes about
// 0.22. Negative channels are clamped first, because pow is undefined for them.
Vec3 linear(Vec3 c) { return glm::pow(glm::max(c, Vec3(0.0f)), Vec3(2.2f)); }

}  // namespace

// ---- set-up ----

bool RenderDevice::init(std::string* problem) {
    // Without a current context glGetString returns null, which serves as the test before other GL
    // calls.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        if (problem) *problem = "no OpenGL ES context";
        return false;
    }
    // A fresh number for each set-up lets GL objects made for an earlier context be told apart;
    // meshes, textures and groups are handed it when they are drawn.
    _generation = ++g_next_generation;
    set_gl_generation(_generation);

    std::string log;
    // Entry 0 holds the built-in programs, which _programs_for returns for a material without a
    // custom shader.
    SurfacePrograms& builtin = _surface[0];
    builtin.main = std::make_unique<ShaderProgram>();
    builtin.shadow = std::make_unique<ShaderProgram>();
    struct Build {
        ShaderProgram* p;
        std::string vs, fs;
        const char* name;
    };
    Build builds[] = {
        {builtin.main.get(), shader_sources::surface_vertex("", false, false),
         shader_sources::surface_fragment("", false), "surface"},
        {builtin.shadow.get(), shader_sources::surface_vertex("", false, true),
         shader_sources::surface_fragment("", true), "surface shadow"},
        {&_sky, shader_sources::SKY_VERTEX, shader_sources::SKY_FRAGMENT, "sky"},
        {&_particles, shader_sources::PARTICLE_VERTEX, shader_sources::PARTICLE_FRAGMENT, "particles"},
        {&_bright, shader_sources::POST_VERTEX, shader_sources::BRIGHT_FRAGMENT, "glow bright pass"},
        {&_down, shader_sources::POST_VERTEX, shader_sources::DOWNSAMPLE_FRAGMENT, "glow downsample"},
        {&_up, shader_sources::POST_VERTEX, shader_sources::UPSAMPLE_FRAGMENT, "glow upsample"},
        {&_composite, shader_sources::POST_VERTEX, shader_sources::COMPOSITE_FRAGMENT, "tone mapping"},
    };
    // The first failure ends set-up, and the message names the program so the log can be matched
    // to its source.
    for (Build& b : builds) {
        if (!b.p->build(b.vs, b.fs, &log)) {
            if (problem) *problem = std::string("built-in shader '") + b.name + "' failed: " + log;
            return false;
        }
    }

    // Used for full-screen triangles, which are drawn without any vertex attributes.
    glGenVertexArrays(1, &_empty_vao);
    glGenVertexArrays(1, &_quad_vao);
    glGenBuffers(1, &_quad_vbo);
    // Corners of a unit square around the origin, ordered for a four-vertex triangle strip as
    // _draw_particles draws it.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindVertexArray(_quad_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _quad_vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    glGenBuffers(1, &_stream_vbo);

    // Bound when a material has no texture. One pixel is already a complete mip chain, so the
    // default minifying filter works without further parameters.
    glGenTextures(1, &_white_tex);
    glBindTexture(GL_TEXTURE_2D, _white_tex);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // Shadow map: a depth texture compared in the shader (hardware 2x2 filtering plus 3x3 taps).
    glGenTextures(1, &_shadow.depth);
    glBindTexture(GL_TEXTURE_2D, _shadow.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_SIZE, SHADOW_SIZE, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode makes a lookup return the result of the depth test instead of the depth. ES
    // 3.0 also needs it for linear filtering of a depth texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadow.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadow.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadow.depth, 0);
    GLenum none = GL_NONE;
    // This framebuffer has no colour attachment, so drawing and reading colour are switched off
    // for it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (problem) *problem = "shadow map framebuffer incomplete";
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    _shadow.width = _shadow.height = SHADOW_SIZE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Half-float colour targets need an extension on ES 3.0; fall back to 8 bits without it.
    Target probe;
    // A 4x4 target is enough to learn whether the driver can render to half floats; the answer
    // decides the format of the scene and glow targets.
    _hdr = _make_target(probe, 4, 4, false, true);
    _free_target(probe);
    return true;
}

void RenderDevice::shutdown() {
    // When another generation is current, the stored names belong to a different context, and
    // deleting them could destroy unrelated objects there. They are dropped instead.
    if (_generation == 0 || _generation != gl_generation()) {
        forget();
        return;
    }
    _free_target(_scene);
    for (Target& t : _glow) _free_target(t);
    if (_shadow.fbo) glDeleteFramebuffers(1, &_shadow.fbo);
    if (_shadow.depth) glDeleteTextures(1, &_shadow.depth);
    _shadow = {};
    glDeleteVertexArrays(1, &_empty_vao);
    glDeleteVertexArrays(1, &_quad_vao);
    glDeleteBuffers(1, &_quad_vbo);
    glDeleteBuffers(1, &_stream_vbo);
    glDeleteTextures(1, &_white_tex);
    // Emptied while the context is current; forget() below then finds no surface programs to
    // process.
    _surface.clear();
    for (ShaderProgram* p : {&_sky, &_particles, &_bright, &_down, &_up, &_composite}) p->release();
    forget();
}

// Clears the stored names without a GL call, for a context that is already gone. Generation 0
// makes render() return at once until init() runs again.
void RenderDevice::forget() {
    _scene = {};
    for (Target& t : _glow) t = {};
    _shadow = {};
    _empty_vao = _quad_vao = _quad_vbo = _stream_vbo = _white_tex = 0;
    // Programs are told to forget before the map destroys them, so the order of this loop and
    // clear() matters.
    for (auto& [id, sp] : _surface) {
        if (sp.main) sp.main->forget();
        if (sp.shadow) sp.shadow->forget();
    }
    _surface.clear();
    for (ShaderProgram* p : {&_sky, &_particles, &_bright, &_down, &_up, &_composite}) p->forget();
    _generation = 0;
    set_gl_generation(0);
}

// ---- targets ----

bool RenderDevice::_make_target(Target& t, int w, int h, bool depth, bool hdr) {
    // A minimised window can ask for a size of 0, so each side is at least one pixel.
    t.width = std::max(w, 1);
    t.height = std::max(h, 1);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    if (hdr) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, t.width, t.height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // Depth goes into a renderbuffer because later passes sample only the colour texture.
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // An incomplete target keeps its GL objects, so the caller has to free it before building into
    // the same struct again.
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

// Resetting the struct makes a second call harmless and tells _ensure_targets that there is
// nothing to reuse.
void RenderDevice::_free_target(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void RenderDevice::_ensure_targets(int w, int h) {
    // Called each frame, but rebuilds only when the scene size has changed or no target exists
    // yet.
    if (_scene.fbo && _scene.width == w && _scene.height == h) return;
    _free_target(_scene);
    for (Target& t : _glow) _free_target(t);
    // If the full-size half-float target fails although the probe passed, _hdr is switched off, so
    // the glow levels below and later rebuilds use 8 bits too.
    if (!_make_target(_scene, w, h, true, _hdr)) {
        _free_target(_scene);
        _hdr = false;
        _make_target(_scene, w, h, true, false);
    }
    int gw = w, gh = h;
    for (Target& t : _glow) {
        // Each level halves the one before, starting from half the scene: 1280x720 gives 640x360,
        // then 320x180, with no side under 1.
        gw = std::max(gw / 2, 1);
        gh = std::max(gh / 2, 1);
        _make_target(t, gw, gh, false, _hdr);
    }
}

// ---- programs ----

RenderDevice::SurfacePrograms* RenderDevice::_programs_for(Material* m) {
    CustomShader* cs = m->shader.get();
    if (!cs) return &_surface[0];
    auto it = _surface.find(cs->id());
    if (it != _surface.end()) return &it->second;
    // The entry is created before compiling, so a failed shader is remembered as broken instead of
    // being compiled again for each batch and frame.
    SurfacePrograms& sp = _surface[cs->id()];
    if (!cs->usable()) {
        sp.broken = true;
        return &sp;
    }
    sp.main = std::make_unique<ShaderProgram>();
    sp.shadow = std::make_unique<ShaderProgram>();
    std::string log;
    // The shadow variant is built only when the main one succeeded, so the log describes the first
    // failure.
    bool ok = sp.main->build(shader_sources::surface_vertex(cs->source(), cs->has_vertex(), false),
                             shader_sources::surface_fragment(cs->source(), false), &log) &&
              sp.shadow->build(shader_sources::surface_vertex(cs->source(), cs->has_vertex(), true),
                               shader_sources::surface_fragment(cs->source(), true), &log);
    if (!ok) {
        render_problem(cs->name(), "shader does not compile; drawing the fallback material\n" + log);
        cs->mark_broken();
        sp.broken = true;
    }
    return &sp;
}

// ---- frame ----

void RenderDevice::_build_batches(RenderQueue& q, const Camera& cam, RenderStats* stats) {
    // Clearing keeps the allocated capacity, so steady frames reuse the same memory.
    _stream.clear();
    _opaque.clear();
    _blended.clear();
    _overlay.clear();
    _casters.clear();
    _sorted.clear();
    for (RenderQueue::Item& it : q.items) {
        if (!it.material) it.material = &default_material();
        // Detail is chosen before sorting because it can replace the item's mesh, and the mesh is
        // a key for both sorting and batching.
        if (!_pick_detail(it)) {
            stats->culled++;
            continue;
        }
        Vec3 d = Vec3(it.world[3]) - cam.position;
        // The squared distance orders items just as the distance would, without a square root.
        it.depth = glm::dot(d, d);
        _sorted.push_back(&it);
    }
    // Opaque first, grouped by shader, material and mesh; blended and overlay from far to near.
    auto rank = [](const Material* m) { return m->overlay ? 2 : (m->blended() ? 1 : 0); };
    // Blended and overlay items look only at depth, because their order affects the picture.
    // Opaque items look only at state; cast_shadow is the last key because _append does not join
    // items that differ in it.
    std::sort(_sorted.begin(), _sorted.end(), [&](const RenderQueue::Item* a, const RenderQueue::Item* b) {
        int ra = rank(a->material), rb = rank(b->material);
        if (ra != rb) return ra < rb;
        if (ra != 0) return a->depth > b->depth;
        uint32_t sa = a->material->shader ? a->material->shader->id() : 0;
        uint32_t sb = b->material->shader ? b->material->shader->id() : 0;
        if (sa != sb) return sa < sb;
        if (a->material != b->material) return a->material < b->material;
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        return a->cast_shadow < b->cast_shadow;
    });
    // The same sorted order in both passes keeps batching; each pass leaves out what its volume misses.
    for (const RenderQueue::Item* it : _sorted) {
        // Culling happens after the sort, on the way into the batches. Items dropped here stay in
        // _sorted, so the shadow loop below still sees them.
        if (_culling && _view_frustum.outside(it->bounds)) {
            stats->culled++;
            continue;
        }
        int r = rank(it->material);
        _append(r == 0 ? _opaque : (r == 1 ? _blended : _overlay), *it);
    }
    // _light_frustum is set by _setup_sun only for a sun with shadows, the same condition as here.
    if (_sun && _sun->shadows) {
        _caster_items.clear();
        for (const RenderQueue::Item* it : _sorted) {
            if (!it->cast_shadow || rank(it->material) != 0) continue;
            if (_culling && _light_frustum.outside(it->bounds)) {
                stats->shadow_culled++;
                continue;
            }
            // A shape a few pixels big throws a shadow nobody sees.
            if (!it->group && _culling && _pixels_of(*it) < TOO_SMALL_SHADOW_PIXELS) continue;
            // Works on a copy, so the coarser mesh and plain material chosen below leave the
            // queued item alone.
            RenderQueue::Item& caster = _caster_items.emplace_back(*it);
            // Shadows are soft and small on the screen: they take a coarser mesh.
            for (int step = 0; step < _shadow_steps && caster.mesh && caster.mesh->lod; ++step)
                caster.mesh = caster.mesh->lod.get();
            // A depth-only draw ignores colour: shapes of every plain material share one batch.
            caster.material = shadow_material(*caster.material);
        }
        _caster_order.clear();
        // Pointers are taken only after the loop has finished, because emplace_back may move the
        // whole vector while it grows.
        for (RenderQueue::Item& it : _caster_items) _caster_order.push_back(&it);
        // Meshes and materials were just swapped, so the earlier order no longer puts equal ones
        // side by side and has to be made again.
        std::sort(_caster_order.begin(), _caster_order.end(),
                  [](const RenderQueue::Item* a, const RenderQueue::Item* b) {
                      uint32_t sa = a->material->shader ? a->material->shader->id() : 0;
                      uint32_t sb = b->material->shader ? b->material->shader->id() : 0;
                      if (sa != sb) return sa < sb;
                      if (a->material != b->material) return a->material < b->material;
                      return a->mesh < b->mesh;
                  });
        for (const RenderQueue::Item* it : _caster_order) _append(_casters, *it);
    }
    // Instances of all passes lie in one buffer and are uploaded once; each batch finds its own by
    // its first index. Giving the buffer new storage each frame lets the driver avoid waiting for
    // draws still using the old contents.
    glBindBuffer(GL_ARRAY_BUFFER, _stream_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_stream.size() * sizeof(InstanceData)), _stream.data(), GL_STREAM_DRAW);
}

float RenderDevice::_distance_to(const Aabb& box) const {
    // Clamping the eye into the box gives the box point nearest to it; an eye inside the box gives
    // distance 0.
    const Vec3 nearest = glm::clamp(_eye, box.min, box.max);
    return glm::length(nearest - _eye);
}

// Estimates the height in pixels that an item covers. A box diagonal of 2 at distance 20 with 935
// pixels per unit and _detail 1 gives about 94.
float RenderDevice::_pixels_of(const RenderQueue::Item& it) const {
    // Without a mesh or bounds no size is known, so a huge value keeps the item from counting as
    // small.
    if (!it.mesh || it.bounds.empty()) return 1e9f;
    // A group's instances are about the size of the mesh; a single item is its world box.
    const Aabb& size_box = it.group ? it.mesh->cached_bounds() : it.bounds;
    const float size = glm::length(size_box.max - size_box.min);
    // The floor avoids a division by zero when the eye is inside the box.
    const float distance = std::max(_distance_to(it.bounds), 0.1f);
    return size * _pixels_per_unit / distance * _detail;
}

bool RenderDevice::_pick_detail(RenderQueue::Item& it) const {
    if (!it.mesh || it.bounds.empty()) return true;
    // The loop steps to a coarser mesh while the size is under the current mesh's threshold. With
    // thresholds 100 and then 40, an item of 60 pixels takes one step and stops.
    const float pixels = _pixels_of(it);
    // A group is kept, because its size here is that of one instance and many small ones together
    // can still be seen.
    if (_culling && !it.group && pixels < TOO_SMALL_PIXELS) return false;
    while (it.mesh->lod && pixels < it.mesh->lod_pixels) it.mesh = it.mesh->lod.get();
    return true;
}

// Turns an item into a batch of its own if it is a group, which brings its own instance buffer.
// Otherwise it writes one instance to _stream and extends the last batch where possible, so items
// have to arrive sorted.
void RenderDevice::_append(std::vector<Batch>& out, const RenderQueue::Item& it) {
    if (it.group) {
        int count = it.group->count();
        if (it.group->thin_near > 0.0f && !it.bounds.empty()) {
            const float distance = _distance_to(it.bounds);
            if (distance > it.group->thin_near) {
                // Beyond thin_near the share of drawn instances falls with distance, down to
                // thin_min. With thin_near 20 and thin_min 0.25, a group of 200 at distance 50
                // draws 80; at distance 100 the share 0.2 is raised to 0.25 and 50 remain.
                const float share = std::max(it.group->thin_near / distance, it.group->thin_min);
                count = std::max(1, int(std::lround(float(count) * share)));
            }
        }
        out.push_back({it.mesh, it.material, it.group, it.world, 0, count, it.cast_shadow});
        return;
    }
    Batch* last = out.empty() ? nullptr : &out.back();
    // Decided before the push, so _stream.size() is the index the new instance will take. A batch
    // covers one unbroken range: with first 4 and count 3 it can grow only while the stream holds
    // 7.
    bool joins = last && !last->group && last->mesh == it.mesh && last->material == it.material &&
                 last->cast_shadow == it.cast_shadow && last->first + last->count == int(_stream.size());
    _stream.push_back({it.world, it.color, it.param});
    if (joins) {
        last->count++;
    } else {
        // The world matrix is already in the instance record, so the batch's model matrix is
        // identity; a group uses its item's world matrix instead.
        out.push_back({it.mesh, it.material, nullptr, glm::mat4(1.0f), int(_stream.size()) - 1, 1, it.cast_shadow});
    }
}

// Points the mesh's vertex array at a range of instance records. Batches that share a mesh share
// its vertex array, so this has to be repeated before each draw.
void RenderDevice::_bind_instances(Mesh* mesh, uint32_t buffer, int first) {
    glBindVertexArray(mesh->vao());
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(InstanceData);
    // ES 3.0 has no base-instance draw, so the start is built into the attribute offset: with
    // 96-byte records, first 10 begins at byte 960.
    const size_t base = size_t(first) * sizeof(InstanceData);
    // Six vec4 attributes at locations 3 to 8: four matrix columns, the colour and the parameter.
    // Divisor 1 advances them once per instance instead of once per vertex.
    for (int i = 0; i < 6; ++i) {
        GLuint loc = GLuint(3 + i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + size_t(i) * 16));
        glVertexAttribDivisor(loc, 1);
    }
}

void RenderDevice::_set_frame_uniforms(ShaderProgram& p, const Camera& cam, const Environment& env, bool shadow) {
    p.set("u_view_proj", _view_proj);
    p.set("u_light_vp", _light_vp);
    p.set("u_cam_right", _cam_right);
    p.set("u_cam_up", _cam_up);
    p.set("u_time", float(_time));
    // The depth pass needs only the transforms and time set above; the rest serves lighting.
    if (shadow) return;
    p.set("u_cam_pos", cam.position);
    p.set("u_texture", 0);
    p.set("u_shadow_map", 1);
    p.set("u_shadow_texel", 1.0f / float(SHADOW_SIZE));
    // _shadow_on becomes true only after the map has been drawn this frame, so a stale map is not
    // sampled.
    p.set("u_sun_shadow", _shadow_on ? 1 : 0);
    p.set("u_has_sun", _sun ? 1 : 0);
    if (_sun) {
        p.set("u_sun_dir", _sun->direction);
        p.set("u_sun_color", linear(Vec3(_sun->color)) * _sun->energy);
    }
    const auto& pts = _frame_queue->point_lights;
    // The arrays hold eight lights. Further ones in the queue are left out, in queue order rather
    // than by distance.
    int n = std::min<int>(int(pts.size()), 8);
    Vec4 pos[8];
    Vec3 col[8];
    for (int i = 0; i < n; ++i) {
        // Position and range share one vec4; the floor keeps a zero range out of the shader.
        pos[i] = Vec4(pts[size_t(i)].position, std::max(pts[size_t(i)].range, 0.01f));
        col[i] = linear(Vec3(pts[size_t(i)].color)) * pts[size_t(i)].energy;
    }
    p.set("u_point_count", n);
    p.set_array("u_point_pos", pos, n);
    p.set_array("u_point_color", col, n);
    p.set("u_sky_top", Vec3(env.sky_top));
    p.set("u_sky_horizon", Vec3(env.sky_horizon));
    p.set("u_sky_ground", Vec3(env.sky_ground));
    p.set("u_ambient", env.ambient_energy);
}

// The part before the shadow check is what can change a shape's outline: alpha cut, texture,
// billboard and custom parameters. The rest affects only its colour and is skipped in the depth
// pass.
void RenderDevice::_set_material(ShaderProgram& p, Material* m, bool shadow) {
    p.set("u_albedo", m->albedo);
    p.set("u_alpha_cut", m->alpha_cut);
    p.set("u_billboard", m->billboard ? 1 : 0);
    bool tex = m->texture != nullptr;
    p.set("u_has_texture", tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? m->texture->gl_name(_generation) : _white_tex);
    for (const auto& [key, value] : m->params) p.set(key, value);
    if (shadow) return;
    p.set("u_roughness", m->roughness);
    p.set("u_emission", linear(Vec3(m->emission)) * m->emission_energy);
    p.set("u_unshaded", m->unshaded ? 1 : 0);
    p.set("u_receive_shadows", m->receive_shadows ? 1 : 0);
}

// Draws batches in the given order and changes state only where a neighbour differs, which is why
// the lists are sorted. The caller sets framebuffer, depth state and whether blending is on.
void RenderDevice::_draw_batches(const std::vector<Batch>& batches, bool shadow, const Camera& cam,
                                 const Environment& env, RenderStats* stats) {
    ShaderProgram* current = nullptr;
    Material* current_mat = nullptr;
    for (const Batch& b : batches) {
        if (shadow && (!b.cast_shadow || b.material->blended() || b.material->overlay)) continue;
        Material* mat = b.material;
        SurfacePrograms* sp = _programs_for(mat);
        // Both program and material are replaced, since the fallback material belongs to the
        // built-in program.
        if (sp->broken) {
            sp = &_surface[0];
            mat = &broken_material();
        }
        ShaderProgram* prog = shadow ? sp->shadow.get() : sp->main.get();
        if (!prog || !prog->valid()) continue;
        if (prog != current) {
            prog->use();
            _set_frame_uniforms(*prog, cam, env, shadow);
            current = prog;
            // Uniforms are stored per program, so after a switch the material has to be sent again
            // even if it is the same one.
            current_mat = nullptr;
        }
        if (mat != current_mat) {
            _set_material(*prog, mat, shadow);
            current_mat = mat;
            // Culling is also off for billboards, so they draw whichever way their corners wind.
            bool cull = !mat->double_sided && !mat->billboard;
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            // Only the blend factors are chosen here: additive materials add to the picture,
            // others mix by alpha.
            if (!shadow && mat->blended()) {
                glBlendFunc(GL_SRC_ALPHA, mat->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        // Ensures the mesh is on the GPU in this context; one that cannot be uploaded is skipped.
        if (!b.mesh->upload(_generation)) continue;
        uint32_t buffer = b.group ? b.group->instance_buffer(_generation) : _stream_vbo;
        _bind_instances(b.mesh, buffer, b.group ? 0 : b.first);
        prog->set("u_model", b.model);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->index_count(), GL_UNSIGNED_INT, nullptr, b.count);
        stats->draw_calls++;
        stats->instances += b.count;
        // Three indices make a triangle: 36 indices drawn for 10 instances count as 120.
        stats->triangles += b.mesh->index_count() / 3 * b.count;
    }
    glBindVertexArray(0);
}

// Picks the sun for this frame, preferring the first with shadows over the first in the queue, and
// builds its light matrix. It runs before _build_batches, which reads _sun and _light_frustum.
bool RenderDevice::_setup_sun(RenderQueue& q, const Camera& cam, const Environment& env) {
    _shadow_on = false;
    _sun = q.suns.empty() ? nullptr : &q.suns.front();
    for (const auto& s : q.suns) {
        if (s.shadows) {
            _sun = &s;
            break;
        }
    }
    // Identity keeps the uniform defined when no shadow is drawn.
    _light_vp = glm::mat4(1.0f);
    if (!_sun || !_sun->shadows) return false;
    Vec3 dir = _sun->direction;
    // The shadow box is centred on the point the camera looks at and reaches shadow_extent to each
    // side, so shapes beyond it throw no shadow.
    Vec3 focus = cam.target;
    float e = std::max(env.shadow_extent, 1.0f);
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical sun uses z.
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    // The light's eye sits three extents back, and the depth range covers six, which puts the
    // focus in the middle. With an extent of 20 the eye is 60 away and the range ends at 120.
    glm::mat4 view = glm::lookAt(focus - dir * (e * 3.0f), focus, up);
    glm::mat4 proj = glm::ortho(-e, e, -e, e, 0.1f, e * 6.0f);
    // Snap the light's origin to whole shadow texels so edges do not crawl as the camera moves.
    glm::mat4 vp = proj * view;
    Vec4 origin = vp * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // Clip space is 2 wide, so one texel is 2 divided by the map size. If a texel were 0.002, an
    // origin at 0.0031 would round to 0.004 and the whole projection would shift by 0.0009.
    float texel = 2.0f / float(SHADOW_SIZE);
    Vec2 snapped = glm::round(Vec2(origin) / texel) * texel;
    glm::mat4 snap = glm::translate(glm::mat4(1.0f), Vec3(snapped - Vec2(origin), 0.0f));
    _light_vp = snap * vp;
    // Casters are culled against the light's box, not the view: one outside the view may still
    // throw its shadow into it.
    _light_frustum = Frustum(_light_vp);
    return true;
}

void RenderDevice::_draw_shadow(const Camera& cam, const Environment& env, RenderStats* stats) {
    if (!_sun || !_sun->shadows) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _shadow.fbo);
    glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
    // The depth mask also applies to glClear, and _post leaves it off at the end of a frame, so it
    // has to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so that a lit surface does not shade
    // itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    _draw_batches(_casters, true, cam, env, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Set last, so the passes that follow send u_sun_shadow as 1.
    _shadow_on = true;
}

// Drawn after the opaque shapes, so the depth test can skip sky pixels they already cover.
void RenderDevice::_draw_sky(const Environment& env, RenderStats* stats) {
    if (!env.draw_sky) return;
    _sky.use();
    _sky.set("u_inv_view_proj", glm::inverse(_view_proj));
    _sky.set("u_sky_top", Vec3(env.sky_top));
    _sky.set("u_sky_horizon", Vec3(env.sky_horizon));
    _sky.set("u_sky_ground", Vec3(env.sky_ground));
    // The floor keeps a zero or negative curve out of the shader.
    _sky.set("u_curve", std::max(env.sky_curve, 0.05f));
    // Without a sun the direction is only a filler, and the colour sent with it is black.
    _sky.set("u_sun_dir", _sun ? _sun->direction : Vec3(0.0f, -1.0f, 0.0f));
    _sky.set("u_sun_color", _sun ? linear(Vec3(_sun->color)) * _sun->energy : Vec3(0.0f));
    // Empty pixels hold the cleared depth 1.0. Less-or-equal lets a triangle at the far plane pass
    // there, where plain less would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats->draw_calls++;
    // Restores the comparison for the passes that follow; depth writes stay off.
    glDepthFunc(GL_LESS);
}

// No per-particle data is sent: an emitter is one instanced draw of the unit quad, and the shader
// gets only its settings, seed and age.
void RenderDevice::_draw_particles(RenderQueue& q, RenderStats* stats) {
    if (q.particles.empty()) return;
    _particles.use();
    _particles.set("u_view_proj", _view_proj);
    _particles.set("u_cam_right", _cam_right);
    _particles.set("u_cam_up", _cam_up);
    // Particles are tested against the opaque depth but do not write it, so they do not cut holes
    // into each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_quad_vao);
    for (const auto& rp : q.particles) {
        if (_culling && _view_frustum.outside(rp.bounds)) {
            stats->culled++;
            continue;
        }
        const GpuParticles& p = *rp.node;
        _particles.set("u_model", rp.world);
        // Subtracted in double and narrowed afterwards, so the age stays precise when the running
        // time is large.
        _particles.set("u_age", float(_time - p.emit_start));
        _particles.set("u_lifetime", p.lifetime);
        _particles.set("u_amount", p.amount);
        _particles.set("u_one_shot", p.one_shot ? 1 : 0);
        _particles.set("u_radius", p.emission_radius);
        _particles.set("u_dir", p.direction);
        _particles.set("u_spread", p.spread);
        _particles.set("u_speed", Vec2(p.speed_min, p.speed_max));
        _particles.set("u_gravity", p.gravity);
        _particles.set("u_size", Vec2(p.size_start, p.size_end));
        _particles.set("u_c0", p.color_start);
        _particles.set("u_c1", p.color_end);
        _particles.set("u_energy", p.energy);
        // The seed is an unsigned uniform and is set with a direct call; the location is negative
        // when the linker has removed it.
        if (int l = _particles.location("u_seed"); l >= 0) glUniform1ui(l, p.seed);
        _particles.set("u_box", p.emission_box);
        _particles.set("u_look", Vec4(p.color_per_particle ? 1.0f : 0.0f, p.fade_edges ? 1.0f : 0.0f, p.turbulence,
                                      p.turbulence_scale));
        // The source factor is one in both modes, so the colour is expected already multiplied by
        // its alpha.
        glBlendFunc(GL_ONE, p.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, p.amount);
        stats->draw_calls++;
        stats->instances += p.amount;
    }
    glBindVertexArray(0);
}

// Draws one triangle with whatever program, textures and target are bound, so the caller has to
// set those first; p is not used.
void RenderDevice::_fullscreen(ShaderProgram& p, RenderStats* stats) {
    (void)p;
    glBindVertexArray(_empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats->draw_calls++;
}

// Reads the finished scene colour, optionally builds the glow chain from it, and writes the
// combined picture into the window's viewport.
void RenderDevice::_post(const Environment& env, const Viewport& vp, RenderStats* stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    if (env.glow) {
        // The glow targets are not cleared, so blending has to be off for the first passes to
        // overwrite last frame's contents.
        glDisable(GL_BLEND);
        glBindFramebuffer(GL_FRAMEBUFFER, _glow[0].fbo);
        glViewport(0, 0, _glow[0].width, _glow[0].height);
        _bright.use();
        _bright.set("u_src", 0);
        // The texel size is that of the texture being read, not of the target, here and in the two
        // loops below.
        _bright.set("u_texel", Vec2(1.0f / float(_scene.width), 1.0f / float(_scene.height)));
        _bright.set("u_threshold", env.glow_threshold);
        glBindTexture(GL_TEXTURE_2D, _scene.color);
        _fullscreen(_bright, stats);
        _down.use();
        _down.set("u_src", 0);
        // Each level is made from the one above it, so the blur widens with each step down the
        // chain.
        for (int i = 1; i < GLOW_LEVELS; ++i) {
            glBindFramebuffer(GL_FRAMEBUFFER, _glow[i].fbo);
            glViewport(0, 0, _glow[i].width, _glow[i].height);
            _down.set("u_texel", Vec2(1.0f / float(_glow[i - 1].width), 1.0f / float(_glow[i - 1].height)));
            glBindTexture(GL_TEXTURE_2D, _glow[i - 1].color);
            _fullscreen(_down, stats);
        }
        _up.use();
        _up.set("u_src", 0);
        glEnable(GL_BLEND);
        // On the way back up each level is added onto the next larger one, which still holds its
        // downsampled picture. _glow[0] therefore ends with the sum of all levels.
        glBlendFunc(GL_ONE, GL_ONE);
        for (int i = GLOW_LEVELS - 1; i > 0; --i) {
            glBindFramebuffer(GL_FRAMEBUFFER, _glow[i - 1].fbo);
            glViewport(0, 0, _glow[i - 1].width, _glow[i - 1].height);
            _up.set("u_texel", Vec2(1.0f / float(_glow[i].width), 1.0f / float(_glow[i].height)));
            glBindTexture(GL_TEXTURE_2D, _glow[i].color);
            _fullscreen(_up, stats);
        }
        glDisable(GL_BLEND);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    _composite.use();
    _composite.set("u_scene", 0);
    _composite.set("u_glow", 1);
    // With glow off, _glow[0] is still bound but may hold old contents; an intensity of 0 is sent
    // in that case.
    _composite.set("u_glow_intensity", env.glow ? env.glow_intensity : 0.0f);
    _composite.set("u_exposure", env.exposure);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _glow[0].color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _scene.color);
    _fullscreen(_composite, stats);
}

void RenderDevice::render(RenderQueue& queue, const Camera& camera, const Environment& env, const Viewport& vp,
                          double time, RenderStats* stats) {
    // After shutdown or forget, or before init, there is no context to draw with.
    if (_generation == 0) return;
    _time = time;
    // Lets _set_frame_uniforms reach the point lights. It is cleared at the end because the queue
    // belongs to the caller.
    _frame_queue = &queue;
    // The 2D overlays of the last frame may have left any state behind.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    // The scene is drawn at a scaled size and stretched to the viewport in _post: a 1920 wide
    // viewport at scale 0.75 gives 1440.
    int w = std::max(1, int(std::lround(float(vp.width) * _render_scale)));
    int h = std::max(1, int(std::lround(float(vp.height) * _render_scale)));
    _ensure_targets(w, h);

    glm::mat4 view = camera.view();
    _view_proj = camera.projection(vp.aspect()) * view;
    // The rows of the view matrix are the camera's axes in world space. glm indexes by column
    // first, so a row is gathered across columns.
    _cam_right = Vec3(view[0][0], view[1][0], view[2][0]);
    _cam_up = Vec3(view[0][1], view[1][1], view[2][1]);

    _view_frustum = Frustum(_view_proj);
    _eye = camera.position;
    // Pixels covered by one unit at distance 1, in viewport rather than scaled pixels. A height of
    // 1080 and a field of view of 60 degrees give about 935.
    _pixels_per_unit = float(vp.height) / (2.0f * std::tan(glm::radians(camera.fov_y) * 0.5f));

    auto t0 = std::chrono::steady_clock::now();
    _setup_sun(queue, camera, env);
    _build_batches(queue, camera, stats);
    stats->prepare_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    _draw_shadow(camera, env, stats);

    // Has to come after the shadow pass, which leaves its own framebuffer and viewport bound.
    glBindFramebuffer(GL_FRAMEBUFFER, _scene.fbo);
    glViewport(0, 0, _scene.width, _scene.height);
    Vec3 bg = linear(Vec3(env.background));
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The shadow map stays on unit 1 for the scene passes; _set_material changes only unit 0,
    // which is made active again afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadow.depth);
    glActiveTexture(GL_TEXTURE0);
    _draw_batches(_opaque, false, camera, env, stats);
    _draw_sky(env, stats);
    _draw_particles(queue, stats);
    // Set here as well because the particle and sky steps return early when they have nothing to
    // draw, leaving blending off or depth writes on.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    _draw_batches(_blended, false, camera, env, stats);
    // Overlays ignore depth and so cover the scene wherever they lie.
    glDisable(GL_DEPTH_TEST);
    _draw_batches(_overlay, false, camera, env, stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    _post(env, vp, stats);
    // Takes the glow texture off unit 1 and leaves unit 0 active for whatever draws next.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    _frame_queue = nullptr;
}

}  // namespace eld::engine
