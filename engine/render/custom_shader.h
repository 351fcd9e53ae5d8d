#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace eld::engine {

// A material shader written as a GLSL ES 3.00 snippet that the renderer wraps into its lit shader.
//
// The snippet is compiled into both stages; the stage is told by `#ifdef VERTEX` / `#ifdef FRAGMENT`.
// In the fragment stage it must define
//     void material(inout Surface s)
// where Surface has vec3 albedo, float alpha, vec3 emission, float roughness, vec3 normal (world),
// and may read v_world_pos, v_normal, v_uv, v_color (per instance colour times albedo),
// v_param (per-instance vec4) and u_time. In the vertex stage it may define
//     void vertex(inout vec3 local_pos, inout vec3 local_normal)
// (detected by name). Named parameters are `uniform vec4 <name>;` declared in the snippet (always
// vec4; a single number arrives in .x) and set through Material::set_param("<name>", ...).
class CustomShader {
public:
    // From a content file (for example "assets/shaders/grass.glsl"); a missing file gives a shader
    // that draws the fallback material, with a logged problem. Cached by path for the run.
    static std::shared_ptr<CustomShader> load(const std::string& path);
    static std::shared_ptr<CustomShader> from_source(std::string name, std::string source);

    const std::string& name() const { return _name; }
    const std::string& source() const { return _source; }
    bool has_vertex() const { return _has_vertex; }
    // Cleared when compiling failed: the renderer then draws with the fallback material.
    bool usable() const { return _usable; }
    void mark_broken() { _usable = false; }
    // Unique id used to sort draws by shader.
    uint32_t id() const { return _id; }

private:
    std::string _name;
    std::string _source;
    bool _has_vertex = false;
    bool _usable = true;
    uint32_t _id = 0;
};

using CustomShaderPtr = std::shared_ptr<CustomShader>;

}  // namespace eld::engine
