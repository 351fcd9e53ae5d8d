#pragma once
#include <string_view>

#include "engine/core/math.h"

namespace eld {
namespace engine {
class Node;
}

// How a bought skin looks until skins come with models of their own: a colour cast over the
// figure's parts (winter frost, gold, crystal).
class SkinLook {
public:
    // The cast of a skin id; white (no change) for the standard look and unknown ids.
    static Color cast(std::string_view skin);
    // Multiplies the tint of every mesh under root by the skin's cast.
    static void apply(engine::Node& root, std::string_view skin);
};

}  // namespace eld
