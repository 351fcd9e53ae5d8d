#pragma once
#include <cstdint>
#include <string>

namespace eld::engine {

// Number of the live GL context: 0 while there is none, raised each time a context is made, so GPU
// objects can tell names of a lost context (never to be deleted) from live ones.
uint32_t gl_generation();
void set_gl_generation(uint32_t generation);

// Writes one problem line (a missing or broken shader, texture or model) to the console and to the
// content problem list when a file is named.
void render_problem(const std::string& file, const std::string& message);

}  // namespace eld::engine
