/*
 * Builds shader objects from snippet text and keeps those loaded by path. Nothing is compiled
 * here: from_source() stores the text, looks for a vertex function and gives out the next id.
 */
#include "engine/render/custom_shader.h"

#include <map>

#include "engine/core/content_overlay.h"
#include "engine/render/gl_context.h"

namespace eld::engine {

namespace {
uint32_t g_next_id = 1;
}

std::shared_ptr<CustomShader> CustomShader::from_source(std::string name, std::string source) {
    auto s = std::make_shared<CustomShader>();
    s->_name = std::move(name);
    // A plain text match, so the snippet must use exactly this spacing.
    s->_has_vertex = source.find("void vertex(") != std::string::npos;
    s->_source = std::move(source);
    s->_id = g_next_id++;
    return s;
}

std::shared_ptr<CustomShader> CustomShader::load(const std::string& path) {
    // One shader per path for the run, so every material using it shares one compiled program.
    static std::map<std::string, std::shared_ptr<CustomShader>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto text = content().read(path);
    std::shared_ptr<CustomShader> s;
    if (!text) {
        render_problem(path, "shader file missing; drawing the fallback material");
        s = from_source(path, "");
        s->_usable = false;
    } else {
        s = from_source(path, *text);
    }
    // A missing file is cached too, so its problem is reported once and the path is not read
    // again.
    cache[path] = s;
    return s;
}

}  // namespace eld::engine
