#pragma once
// Vector and colour types shared by the engine and the game.
#include <glm/glm.hpp>

namespace eld {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Color = glm::vec4;  // r, g, b, a in 0..1
using Cell = glm::ivec2;  // column, row

}  // namespace eld
