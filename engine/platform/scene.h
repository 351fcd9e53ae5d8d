#pragma once
// How a screen or test scene plugs into the app.
//
// A scene is a class derived from Scene. It registers under a name (a screen path such as
// "scenes/main/start_screen", or a test scene name such as "demo") with a factory:
//
//     engine.screens->register_scene("demo", [] { return std::make_unique<DemoScene>(); });
//
// The game module does this in its entry point; the app registers its own test scenes in main.cpp.
// `ScreenSwitcher::open(name)` then replaces the current scene at the start of the next frame.
//
// Each frame the app loop: polls SDL events (event hooks first, then `handle_event` of the current
// scene), calls `update`, then `render`, then the renderer's 2D overlays, then swaps.
#include <SDL2/SDL_events.h>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/node.h"

namespace eld::engine {

class Renderer;
struct Engine;
struct Viewport;

// A screen or test scene: its own 3D world, camera and environment, plus per-frame behaviour.
class Scene {
public:
    virtual ~Scene() = default;

    // Once, when the scene becomes current (the GL context exists).
    virtual void enter(Engine& engine) { (void)engine; }
    // Once per frame; real_dt is the real frame time, game time comes from game_clock().
    virtual void update(double real_dt) { (void)real_dt; }
    // Draws the 3D frame. The default renders world() seen by camera() under environment().
    virtual void render(Renderer& renderer, const Viewport& viewport);
    // Called after the 3D frame and before the renderer's overlay hooks, for scene-own 2D drawing.
    virtual void draw_overlay(Renderer& renderer, const Viewport& viewport) {
        (void)renderer;
        (void)viewport;
    }
    // An SDL event the event hooks did not consume; true when the scene used it.
    virtual bool handle_event(const SDL_Event& event) {
        (void)event;
        return false;
    }
    // Once, before the scene is destroyed.
    virtual void exit() {}
    // The GL context was lost and made anew; GL objects of meshes, materials and textures rebuild
    // themselves, only GL objects the scene made directly must be rebuilt here.
    virtual void context_restored() {}

    Node& world() { return _world; }
    Camera& camera() { return _camera; }
    Environment& environment() { return _environment; }

protected:
    Node _world;
    Camera _camera;
    Environment _environment;
};

}  // namespace eld::engine
