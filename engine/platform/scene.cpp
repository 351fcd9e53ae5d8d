/*
 * Hands the scene's own world, camera and environment to the renderer, stamped with game time.
 */
#include "engine/platform/scene.h"

#include "engine/core/clock.h"
#include "engine/render/renderer.h"

namespace eld::engine {

void Scene::render(Renderer& renderer, const Viewport& viewport) {
    renderer.render(_world, _camera, _environment, viewport, game_clock().now());
}

}  // namespace eld::engine
