/*
 * Matches the end of a skin id to a colour cast and multiplies that into each mesh tint, walking
 * the node tree depth first.
 */
#include "src/effects/presentation/skin_look.h"

#include "engine/render/mesh_node.h"

namespace eld {

Color SkinLook::cast(std::string_view skin) {
    if (skin.ends_with("_winter")) return {0.82f, 0.95f, 1.25f, 1.0f};
    if (skin.ends_with("_gold")) return {1.3f, 1.05f, 0.45f, 1.0f};
    if (skin.ends_with("_crystal") || skin.ends_with("_dragon")) return {0.7f, 1.05f, 1.3f, 1.0f};
    return Color(1.0f);
}

void SkinLook::apply(engine::Node& root, std::string_view skin) {
    const Color c = cast(skin);
    if (c == Color(1.0f)) return;
    // Casts exceed 1, so channels are capped: red 0.9 under gold's 1.3 gives 1.17, stored as 1.
    if (auto* mesh = dynamic_cast<engine::MeshNode*>(&root))
        mesh->tint = Color(glm::min(Vec3(mesh->tint) * Vec3(c), Vec3(1.0f)), mesh->tint.a);
    for (const auto& child : root.children()) apply(*child, skin);
}

}  // namespace eld
