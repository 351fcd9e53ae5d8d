/*
 * Holds the GL generation number shared by the whole program and prints render problems to stderr,
 * also passing them to ContentProblems when a file is named.
 */
#include "engine/render/gl_context.h"

#include <cstdio>

#include "engine/core/content_problems.h"

namespace eld::engine {

namespace {
uint32_t g_generation = 0;
}

uint32_t gl_generation() { return g_generation; }
void set_gl_generation(uint32_t generation) { g_generation = generation; }

void render_problem(const std::string& file, const std::string& message) {
    std::fprintf(stderr, "render: %s%s%s\n", file.c_str(), file.empty() ? "" : ": ", message.c_str());
    if (!file.empty()) ContentProblems::report(file, "", message);
}

}  // namespace eld::engine
