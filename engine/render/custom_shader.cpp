#include "engine/render/custom_shader.h"

#include "engine/core/content_overlay.h"
#include "engine/render/gl_context.h"

namespace eld::engine {

namespace {
uint32_t g_next_id = 1;
}

std::shared_ptr<CustomShader> CustomShader::from_source(std::string name, std::string source) {
    auto s = std::make_shared<CustomShader>();
    s->_name = std::move(name);
    s->_has_vertex = source.find("void vertex(") != std::string::npos;
    s->_source = std::move(source);
    s->_id = g_next_id++;
    return s;
}

std::shared_ptr<CustomShader> CustomShader::load(const std::string& path) {
    auto text = content().read(path);
    if (!text) {
        render_problem(path, "shader file missing; drawing the fallback material");
        auto s = from_source(path, "");
        s->_usable = false;
        return s;
    }
    return from_source(path, *text);
}

}  // namespace eld::engine
