/*
 * Shows a 3D scene as one item of the UI's draw list. Drawing the control only queues a callback;
 * when that runs, _render turns the UI rectangle into a framebuffer viewport and calls the
 * renderer. One clock, advanced by update, drives both the spin and the time given to the
 * renderer.
 */
#include "engine/ui/preview_view.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace eld::engine {

PreviewView::PreviewView() : Panel(theme().panel) {
    padding = Vec2(0.0f);
    custom_min_size = Vec2(200.0f, 200.0f);
    _world.set_scene_root(true);
    _camera.look_at(Vec3(0.0f, 2.2f, 4.5f), Vec3(0.0f, 0.8f, 0.0f));
    _environment.glow = false;
    _environment.sky_top = Color(0.10f, 0.08f, 0.16f, 1.0f);
    _environment.sky_horizon = Color(0.32f, 0.22f, 0.2f, 1.0f);
    _environment.sky_ground = Color(0.12f, 0.08f, 0.08f, 1.0f);
    // The lambda holds this, so the view must stay alive and at the same address for as long as
    // the callback can run.
    _draw = [this](const Rect& r, float scale, int fb_w, int fb_h) { _render(r, scale, fb_w, fb_h); };
}

void PreviewView::update(float dt) {
    _time += dt;
    if (spin != 0.0f && !_world.children().empty()) {
        Node* n = _world.children().front().get();
        // The angle comes from the total time and replaces any rotation the child had. Wrapping in
        // double keeps it precise in long sessions; at 0.6 radians per second a turn takes about
        // 10.5 seconds.
        n->rotation = glm::angleAxis(float(std::fmod(_time * spin, 6.283185307)), Vec3(0.0f, 1.0f, 0.0f));
    }
}

void PreviewView::draw_self(DrawList& list) {
    Panel::draw_self(list);
    // The 3D picture sits inside the frame's border.
    const float inset = style.border + 2.0f;
    list.callback(&_draw, _rect.grown(-inset));
}

void PreviewView::_render(const Rect& r, float scale, int fb_w, int fb_h) {
    Renderer* rr = renderer ? renderer : ui_system().renderer();
    if (!rr || !rr->ready()) return;
    (void)fb_w;
    // With scale 1.5 and a framebuffer 1080 high, a view whose bottom is at 400 starts at GL row
    // 1080 - 600 = 480.
    Viewport vp;
    vp.x = int(std::lround(r.left() * scale));
    vp.width = int(std::lround(r.size.x * scale));
    vp.height = int(std::lround(r.size.y * scale));
    // GL counts rows from the bottom.
    vp.y = fb_h - int(std::lround(r.bottom() * scale));
    if (vp.width <= 0 || vp.height <= 0) return;
    rr->render(_world, _camera, _environment, vp, _time);
}

}  // namespace eld::engine
