/*
 * Compiles a vertex and a fragment source, links them into a GL program and sets uniforms by name.
 * The setters go through location(), which asks GL once per name and then answers from the cache.
 * They write to whichever program is bound, so use() has to come before them. The program
 * remembers the context generation it was built in, and is deleted only while that generation is
 * live.
 */
#include "engine/render/shader_program.h"

#include <vector>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_context.h"

namespace eld::engine {

namespace {

// Returns 0 on failure, after deleting the shader object and writing a log prefixed with the
// stage.
GLuint compile(GLenum stage, const std::string& src, std::string* log) {
    GLuint s = glCreateShader(stage);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte is kept, so buf reads as an empty string when GL reports no
        // log.
        std::vector<char> buf(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        if (log) *log = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_program && _generation == gl_generation()) glDeleteProgram(_program);
}

void ShaderProgram::release() {
    if (_program && _generation == gl_generation()) glDeleteProgram(_program);
    forget();
}

// A failed build leaves the previous program and its cached locations untouched, because the
// members change only after a successful link.
bool ShaderProgram::build(const std::string& vertex, const std::string& fragment, std::string* log) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL keeps attached shaders until the program goes, so they can be released right after
    // linking, whatever its result.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(size_t(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, buf.data());
        if (log) *log = std::string("link: ") + buf.data();
        glDeleteProgram(p);
        return false;
    }
    _program = p;
    _generation = gl_generation();
    // Locations belong to one linked program and mean nothing in the next.
    _locations.clear();
    return true;
}

void ShaderProgram::use() const { glUseProgram(_program); }

// A missing uniform is cached as -1 too, so names the linker removed cost one query and the
// setters then skip them.
int ShaderProgram::location(std::string_view name) {
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    std::string key(name);
    int loc = glGetUniformLocation(_program, key.c_str());
    _locations.emplace(std::move(key), loc);
    return loc;
}

void ShaderProgram::set(std::string_view name, int v) {
    if (int l = location(name); l >= 0) glUniform1i(l, v);
}
void ShaderProgram::set(std::string_view name, float v) {
    if (int l = location(name); l >= 0) glUniform1f(l, v);
}
void ShaderProgram::set(std::string_view name, Vec2 v) {
    if (int l = location(name); l >= 0) glUniform2f(l, v.x, v.y);
}
void ShaderProgram::set(std::string_view name, Vec3 v) {
    if (int l = location(name); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void ShaderProgram::set(std::string_view name, Vec4 v) {
    if (int l = location(name); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
void ShaderProgram::set(std::string_view name, const glm::mat4& m) {
    if (int l = location(name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
// count is in vectors, not floats; a count of zero or less returns before v[0] is touched.
void ShaderProgram::set_array(std::string_view name, const Vec4* v, int count) {
    if (int l = location(name); l >= 0 && count > 0) glUniform4fv(l, count, glm::value_ptr(v[0]));
}
void ShaderProgram::set_array(std::string_view name, const Vec3* v, int count) {
    if (int l = location(name); l >= 0 && count > 0) glUniform3fv(l, count, glm::value_ptr(v[0]));
}

}  // namespace eld::engine
