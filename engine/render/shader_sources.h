#pragma once
#include <string>

namespace eld::engine::shader_sources {

// The lit surface shader; custom is a CustomShader snippet (may be empty), shadow picks the
// depth-only variant for the shadow map.
std::string surface_vertex(const std::string& custom, bool custom_vertex, bool shadow);
std::string surface_fragment(const std::string& custom, bool shadow);

extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
// Full-screen triangle for the post passes.
extern const char* const POST_VERTEX;
extern const char* const BRIGHT_FRAGMENT;
extern const char* const DOWNSAMPLE_FRAGMENT;
extern const char* const UPSAMPLE_FRAGMENT;
extern const char* const COMPOSITE_FRAGMENT;

}  // namespace eld::engine::shader_sources
