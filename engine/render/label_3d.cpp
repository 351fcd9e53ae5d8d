/*
 * Draws text as a textured billboard quad. Each collect() compares text, style and on_top with the
 * copies kept from the last build, rebuilds the quad and its material when one differs, and then
 * queues a single item. The rasterizer is shared by all labels.
 */
#include "engine/render/label_3d.h"

#include "engine/render/frustum.h"
#include "engine/render/render_queue.h"
#include "engine/render/texture.h"

namespace eld::engine {

namespace {
// A function-local static is constructed on first use, so installing a rasterizer does not depend
// on static initialisation order.
Label3D::Rasterizer& rasterizer() {
    static Label3D::Rasterizer fn;
    return fn;
}
}  // namespace

void Label3D::set_rasterizer(Rasterizer fn) { rasterizer() = std::move(fn); }
bool Label3D::has_rasterizer() { return static_cast<bool>(rasterizer()); }

void Label3D::_rebuild() {
    // Recorded before anything can fail, so text that cannot be rasterized is not tried again
    // every frame.
    _built = true;
    _built_text = text;
    _built_style = style;
    _built_on_top = on_top;
    // Dropped first: each early return then leaves no mesh, and collect() draws nothing instead of
    // the old text.
    _mesh.reset();
    if (text.empty() || !rasterizer()) return;
    Image img;
    if (!rasterizer()(text, style, &img) || img.width <= 0 || img.height <= 0 ||
        img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) {
        return;
    }
    ++_rasterized;
    // One unit per pixel for now: 200 pixels become 2 world units at a pixel_size of 0.01.
    _mesh = shapes::quad({float(img.width), float(img.height)});
    _material = make_material(Color(1.0f));
    _material->unshaded = true;
    _material->billboard = true;
    _material->transparent = true;
    _material->receive_shadows = false;
    _material->overlay = on_top;
    _material->texture = Texture::from_pixels(img.width, img.height, std::move(img.rgba));
    // Image rows run top-down, the quad's v runs bottom-up.
    for (auto& v : _mesh->vertices) v.uv.y = 1.0f - v.uv.y;
}

void Label3D::collect(RenderQueue& queue, const glm::mat4& world) {
    if (!_built || text != _built_text || !(style == _built_style) || on_top != _built_on_top) _rebuild();
    if (!_mesh) return;
    RenderQueue::Item item;
    item.mesh = _mesh.get();
    item.material = _material.get();
    // The quad is built in pixels; scale it to world units around the label's origin.
    item.world = world * glm::mat4(glm::mat3(pixel_size));
    item.color = modulate;
    item.cast_shadow = false;
    item.bounds = draw_bounds(*_mesh, _material.get(), item.world);
    queue.add_item(item);
}

}  // namespace eld::engine
