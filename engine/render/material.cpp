/*
 * Builds shared materials from a few presets on top of the Material defaults.
 */
#include "engine/render/material.h"

namespace eld::engine {

MaterialPtr make_material(Color color, float roughness) {
    auto m = std::make_shared<Material>();
    m->albedo = color;
    m->roughness = roughness;
    return m;
}

MaterialPtr make_glow_material(Color color, float energy) {
    auto m = make_material(color, 0.3f);
    // Drops the colour's alpha, so a see-through albedo does not carry over into the emission.
    m->emission = Color(Vec3(color), 1.0f);
    m->emission_energy = energy;
    return m;
}

MaterialPtr make_fallback_material() {
    auto m = make_material(Color(1.0f, 0.0f, 1.0f, 1.0f), 0.9f);
    // Unshaded, so the magenta shows even where no light reaches.
    m->unshaded = true;
    return m;
}

}  // namespace eld::engine
