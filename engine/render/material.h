#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eld::engine {

class Texture;
class CustomShader;

// How a surface is drawn. Shared between nodes by shared_ptr; changing a field (for example
// albedo.a in a fade) shows on every user at the next frame.
class Material {
public:
    // Base colour (sRGB); alpha is used when transparent or alpha_cut is set.
    Color albedo{1.0f};
    float roughness = 0.9f;
    // Emitted light: colour times energy, added after lighting (values above 1 glow with bloom).
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    float emission_energy = 0.0f;
    // Alpha-blended, drawn after the opaque objects from back to front, casts no shadow.
    bool transparent = false;
    // Adds its colour instead of blending (sparks, flashes); implies transparent.
    bool additive = false;
    // Alpha cut-out: fragments with alpha below this are dropped (0 = off); stays opaque.
    float alpha_cut = 0.0f;
    // Ignores lights: plain albedo (plus emission).
    bool unshaded = false;
    // Quads turned to face the camera around their origin (keeps the node's scale).
    bool billboard = false;
    // Drawn over everything, without depth test, after the transparent objects (popups, markers).
    bool overlay = false;
    bool double_sided = false;
    bool receive_shadows = true;
    // Optional colour texture multiplied with albedo.
    std::shared_ptr<Texture> texture;
    // Optional custom shader; its named parameters come from `params`.
    std::shared_ptr<CustomShader> shader;
    std::map<std::string, Vec4, std::less<>> params;
    // How far (world units) the shader may move a vertex away from where the mesh and transforms
    // put it (swaying grass, waves). Objects are culled by their bounds grown by this much; below
    // 0 means unknown, and objects whose custom shader moves vertices by an unknown amount are
    // never culled.
    float vertex_reach = -1.0f;

    void set_param(const std::string& key, Vec4 value) { params[key] = value; }
    void set_param(const std::string& key, float value) { params[key] = Vec4(value, 0.0f, 0.0f, 0.0f); }
    bool blended() const { return transparent || additive; }
};

using MaterialPtr = std::shared_ptr<Material>;

// An opaque lit material with that base colour and roughness.
MaterialPtr make_material(Color color, float roughness = 0.9f);
// make_material(color, 0.3) that also emits its colour at the given energy.
MaterialPtr make_glow_material(Color color, float energy);
// The material shown when a shader or texture could not be loaded.
MaterialPtr make_fallback_material();

}  // namespace eld::engine
