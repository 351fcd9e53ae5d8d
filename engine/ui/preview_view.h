#pragma once
// A small 3D view inside the UI: its own scene, camera and environment, drawn by the renderer into
// the control's rectangle between the UI drawn before it and the UI drawn after it.
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/node.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/panel.h"

namespace eld::engine {

class Renderer;

// A 3D preview (a skin in the shop, a monster in the bestiary). Without a renderer (headless)
// it draws only its frame.
class PreviewView : public Panel {
public:
    PreviewView();
    Node& world() { return _world; }
    Camera& camera() { return _camera; }
    Environment& environment() { return _environment; }
    // Turns the world's first child around the vertical axis, radians per second (0: still).
    float spin = 0.6f;
    // The renderer that draws the view; UiSystem's when not set.
    Renderer* renderer = nullptr;

    void draw_self(DrawList& list) override;
    void update(float dt) override;

private:
    void _render(const Rect& r, float scale, int fb_w, int fb_h);
    Node _world;
    Camera _camera;
    Environment _environment;
    DrawCallback _draw;
    double _time = 0.0;
};

}  // namespace eld::engine
