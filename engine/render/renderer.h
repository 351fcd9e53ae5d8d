#pragma once
// The forward renderer. Index: Viewport, RenderStats, Renderer (set-up, frame, overlays, read-back).
//
// One frame: gather the tree's draw records -> shadow map of the first shadowed sun -> HDR pass
// (opaque sorted by shader, material and mesh and drawn instanced; sky; particles; blended back to
// front; overlay materials; each record whose bounds miss the view is left out, and shadow casters
// are culled against the light's own volume) -> glow (bright pass, blur chain) -> tone mapping to the screen ->
// 2D overlay hooks (UI).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/node.h"
#include "engine/render/render_queue.h"

namespace eld::engine {

// A rectangle of the drawable in pixels (origin bottom-left as GL has it; UI code mostly uses the
// full drawable: x = y = 0).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

// Counters of the last rendered frame.
struct RenderStats {
    int draw_calls = 0;
    int instances = 0;
    int triangles = 0;
    // Draw records (mesh nodes, instanced groups, particle systems) skipped because their bounds lie
    // outside the camera's view, and shadow casters skipped outside the light's volume.
    int culled = 0;
    int shadow_culled = 0;
    // CPU time of the whole frame call: gathering, sorting and every GL call (on a software GL
    // driver this includes the driver's own waits for rendering).
    double cpu_ms = 0.0;
    // CPU time of our own preparation only: walking the tree, sorting and batching.
    double prepare_ms = 0.0;
};

class RenderDevice;

// Draws a scene tree; owns every GL object that is not a mesh, texture or instance buffer.
class Renderer {
public:
    using OverlayFn = std::function<void(const Viewport&)>;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL ES 3 context. False with the reason when the context cannot serve.
    bool init(std::string* problem);
    // Deletes the GL objects (the context is still current).
    void shutdown();
    // The context is gone: forget every GL name without deleting; init() again afterwards.
    // Meshes and textures re-upload themselves because the context generation changes.
    void forget_context();
    uint32_t context_generation() const;
    bool ready() const;

    // Renders root seen by camera into the viewport. time drives particles and shader animation.
    void render(Node& root, const Camera& camera, const Environment& env, const Viewport& viewport, double time);

    // 2D drawing after the 3D frame and before the buffer swap (the UI toolkit). Returns an id for
    // remove_overlay. Overlays run in the order added, with blending on and depth test off.
    int add_overlay(OverlayFn fn);
    void remove_overlay(int id);
    void draw_overlays(const Viewport& viewport);

    // The frame's pixels as RGBA8, top row first; false without a context.
    bool read_pixels(const Viewport& viewport, std::vector<uint8_t>* rgba) const;
    // read_pixels written as a PNG file (folders are made); false when writing fails.
    bool save_screenshot(const std::string& path, const Viewport& viewport) const;

    // Share of the screen resolution the 3D frame is rendered at (0.25..1).
    void set_render_scale(float scale);
    // Skipping of objects outside the view (on by default; off draws everything, for comparisons).
    void set_culling(bool on);
    // Scales how many pixels the renderer thinks a shape covers when it picks a mesh's level of
    // detail and drops shapes too small to see (1: as measured; below 1 favours coarser meshes).
    void set_detail(float scale);
    // How many levels coarser than its own picture a shape's shadow is drawn (1 by default).
    void set_shadow_steps(int steps);
    bool culling() const;
    const RenderStats& stats() const { return _stats; }

private:
    std::unique_ptr<RenderDevice> _device;
    RenderQueue _queue;
    RenderStats _stats;
    struct Overlay {
        int id;
        OverlayFn fn;
    };
    std::vector<Overlay> _overlays;
    int _next_overlay = 1;
    bool _in_overlays = false;
};

}  // namespace eld::engine
