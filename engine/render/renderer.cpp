/*
 * Drives a frame from the outside: it walks the scene tree into a reusable queue, hands that queue
 * to the device that does the GL drawing, and times both halves. Overlays are then drawn straight
 * onto the default framebuffer by a separate call, and the finished pixels can be read back or
 * saved as PNG. Everything that draws or reads depends on the device's generation being non-zero,
 * so init has to succeed first.
 */
#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>

#include "engine/render/image_io.h"
#include "engine/render/render_device.h"

namespace eld::engine {

Renderer::Renderer() : _device(std::make_unique<RenderDevice>()) {}
// Defined here rather than in the header because unique_ptr needs the complete RenderDevice type
// to delete it, and the header only forward-declares it.
Renderer::~Renderer() = default;

bool Renderer::init(std::string* problem) { return _device->init(problem); }
void Renderer::shutdown() { _device->shutdown(); }
void Renderer::forget_context() { _device->forget(); }
uint32_t Renderer::context_generation() const { return _device->generation(); }
bool Renderer::ready() const { return _device->generation() != 0; }

void Renderer::render(Node& root, const Camera& camera, const Environment& env, const Viewport& viewport, double time) {
    auto t0 = std::chrono::steady_clock::now();
    // Cleared before the ready check, so a skipped frame reports zeros instead of the previous
    // frame's counters.
    _stats = {};
    if (!ready()) return;
    _queue.clear();
    _queue.gather(root);
    _stats.prepare_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    _device->render(_queue, camera, env, viewport, time, &_stats);
    _stats.cpu_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int Renderer::add_overlay(OverlayFn fn) {
    // Ids start at 1, which leaves 0 free to mark an overlay removed during the draw loop.
    int id = _next_overlay++;
    _overlays.push_back({id, std::move(fn)});
    return id;
}

void Renderer::remove_overlay(int id) {
    if (_in_overlays) {
        // Removed while the overlays run: drop it after the loop.
        for (Overlay& o : _overlays) {
            // Erasing here would shift later entries under the running index and destroy a
            // callback that may be the one executing.
            if (o.id == id) o.id = 0;
        }
        return;
    }
    std::erase_if(_overlays, [id](const Overlay& o) { return o.id == id; });
}

void Renderer::draw_overlays(const Viewport& viewport) {
    if (!ready() || _overlays.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _in_overlays = true;
    // By index: an overlay may add another while it runs.
    for (size_t i = 0; i < _overlays.size(); ++i) {
        if (_overlays[i].id != 0) _overlays[i].fn(viewport);
    }
    _in_overlays = false;
    // Sweeps out the entries that remove_overlay zeroed during the loop.
    std::erase_if(_overlays, [](const Overlay& o) { return o.id == 0; });
    glDisable(GL_BLEND);
}

bool Renderer::read_pixels(const Viewport& viewport, std::vector<uint8_t>* rgba) const {
    if (!ready() || viewport.width <= 0 || viewport.height <= 0) return false;
    size_t row = size_t(viewport.width) * 4;
    std::vector<uint8_t> raw(row * size_t(viewport.height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport.x, viewport.y, viewport.width, viewport.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba->resize(raw.size());
    // GL rows start at the bottom; images start at the top.
    for (int y = 0; y < viewport.height; ++y) {
        // With a height of 3, output row 0 comes from raw row 2 and output row 2 from raw row 0.
        std::copy_n(raw.data() + size_t(viewport.height - 1 - y) * row, row, rgba->data() + size_t(y) * row);
    }
    // Alpha left in the framebuffer by blending would make the saved image partly transparent, so
    // every fourth byte is forced opaque.
    for (size_t i = 3; i < rgba->size(); i += 4) (*rgba)[i] = 255;
    return true;
}

bool Renderer::save_screenshot(const std::string& path, const Viewport& viewport) const {
    std::vector<uint8_t> px;
    if (!read_pixels(viewport, &px)) return false;
    return write_png(path, viewport.width, viewport.height, px.data());
}

// Out-of-range requests are pulled to the nearest limit, so 0.1 becomes 0.25.
void Renderer::set_render_scale(float scale) { _device->set_render_scale(std::clamp(scale, 0.25f, 1.0f)); }
void Renderer::set_culling(bool on) { _device->set_culling(on); }
void Renderer::set_detail(float scale) { _device->set_detail(std::clamp(scale, 0.05f, 4.0f)); }
void Renderer::set_shadow_steps(int steps) { _device->set_shadow_steps(std::clamp(steps, 0, 8)); }
bool Renderer::culling() const { return _device->culling(); }

}  // namespace eld::engine
