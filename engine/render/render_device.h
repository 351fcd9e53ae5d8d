#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/frustum.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_program.h"

namespace eld::engine {

class CustomShader;

// The GL side of the renderer: programs, render targets, the shadow map and the passes.
// Index: set-up, targets, programs, frame (shadow, scene, particles, post).
class RenderDevice {
public:
    bool init(std::string* problem);
    void shutdown();
    void forget();
    uint32_t generation() const { return _generation; }

    void render(RenderQueue& queue, const Camera& camera, const Environment& env, const Viewport& viewport, double time,
                RenderStats* stats);
    void set_render_scale(float s) { _render_scale = s; }
    void set_culling(bool on) { _culling = on; }
    void set_detail(float scale) { _detail = scale; }
    void set_shadow_steps(int steps) { _shadow_steps = steps; }
    // A single shape covering fewer pixels than this (after the detail scale) is not drawn.
    static constexpr float TOO_SMALL_PIXELS = 2.5f;
    // ... and throws no shadow below this.
    static constexpr float TOO_SMALL_SHADOW_PIXELS = 6.0f;
    bool culling() const { return _culling; }

private:
    // One render target: colour texture, optional depth buffer.
    struct Target {
        uint32_t fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // Programs of one surface shader (built-in or custom): main and shadow variants.
    struct SurfacePrograms {
        std::unique_ptr<ShaderProgram> main;
        std::unique_ptr<ShaderProgram> shadow;
        bool broken = false;
    };
    // One instanced draw prepared for the frame.
    struct Batch {
        Mesh* mesh;
        Material* material;
        InstancedGroup* group;
        glm::mat4 model;
        // Offset (in instances) into the frame's stream buffer, when not a group.
        int first;
        int count;
        bool cast_shadow;
    };
    // Per-instance data as the shaders read it (locations 3..8).
    struct InstanceData {
        glm::mat4 transform;
        Color color;
        Vec4 param;
    };

    bool _make_target(Target& t, int w, int h, bool depth, bool hdr);
    void _free_target(Target& t);
    void _ensure_targets(int w, int h);
    SurfacePrograms* _programs_for(Material* m);
    void _build_batches(RenderQueue& q, const Camera& cam, RenderStats* stats);
    void _append(std::vector<Batch>& out, const RenderQueue::Item& it);
    // Distance from the eye to the nearest point of a box (the eye inside: 0).
    float _distance_to(const Aabb& box) const;
    // The coarser mesh when the item covers too few pixels for its own; false when the item is too
    // small to draw at all.
    bool _pick_detail(RenderQueue::Item& it) const;
    // The pixels an item covers on the screen, after the detail scale (its box unknown: very many).
    float _pixels_of(const RenderQueue::Item& it) const;
    bool _setup_sun(RenderQueue& q, const Camera& cam, const Environment& env);
    void _draw_batches(const std::vector<Batch>& batches, bool shadow, const Camera& cam, const Environment& env,
                       RenderStats* stats);
    void _bind_instances(Mesh* mesh, uint32_t buffer, int first);
    void _set_frame_uniforms(ShaderProgram& p, const Camera& cam, const Environment& env, bool shadow);
    void _set_material(ShaderProgram& p, Material* m, bool shadow);
    void _draw_shadow(const Camera& cam, const Environment& env, RenderStats* stats);
    void _draw_sky(const Environment& env, RenderStats* stats);
    void _draw_particles(RenderQueue& q, RenderStats* stats);
    void _post(const Environment& env, const Viewport& vp, RenderStats* stats);
    void _fullscreen(ShaderProgram& p, RenderStats* stats);

    uint32_t _generation = 0;
    bool _hdr = true;
    float _render_scale = 1.0f;
    bool _culling = true;
    Target _scene;
    static constexpr int GLOW_LEVELS = 4;
    Target _glow[GLOW_LEVELS];
    Target _shadow;
    static constexpr int SHADOW_SIZE = 2048;
    uint32_t _empty_vao = 0;
    uint32_t _quad_vao = 0, _quad_vbo = 0;
    uint32_t _stream_vbo = 0;
    uint32_t _white_tex = 0;

    std::map<uint32_t, SurfacePrograms> _surface;
    ShaderProgram _sky, _particles, _bright, _down, _up, _composite;

    // Frame state.
    std::vector<InstanceData> _stream;
    std::vector<Batch> _opaque;
    std::vector<Batch> _blended;
    std::vector<Batch> _overlay;
    // Opaque shadow casters inside the light's volume, batched on their own.
    std::vector<Batch> _casters;
    // Reused per frame: the shadow casters with their coarser meshes, in batching order.
    std::vector<RenderQueue::Item> _caster_items;
    std::vector<const RenderQueue::Item*> _caster_order;
    std::vector<const RenderQueue::Item*> _sorted;
    glm::mat4 _view_proj{1.0f};
    // Screen pixels one world unit covers at distance 1 from the eye (level of detail).
    float _pixels_per_unit = 1.0f;
    float _detail = 1.0f;
    int _shadow_steps = 1;
    Vec3 _eye{0.0f};
    glm::mat4 _light_vp{1.0f};
    Frustum _view_frustum;
    Frustum _light_frustum;
    Vec3 _cam_right{1, 0, 0}, _cam_up{0, 1, 0};
    const RenderQueue::Sun* _sun = nullptr;
    bool _shadow_on = false;
    const RenderQueue* _frame_queue = nullptr;
    double _time = 0.0;
};

}  // namespace eld::engine
