#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "engine/core/math.h"

namespace eld::engine {

// A linked GL ES program with a cache of uniform locations by name.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with the compiler's log in *log when a stage fails to compile or the link fails.
    bool build(const std::string& vertex, const std::string& fragment, std::string* log);
    // Deletes the program in the live context.
    void release();
    void forget() {
        _program = 0;
        _locations.clear();
    }
    bool valid() const { return _program != 0; }
    void use() const;
    // Names are looked up without building strings, so setting uniforms allocates nothing.
    int location(std::string_view name);

    void set(std::string_view name, int v);
    void set(std::string_view name, float v);
    void set(std::string_view name, Vec2 v);
    void set(std::string_view name, Vec3 v);
    void set(std::string_view name, Vec4 v);
    void set(std::string_view name, const glm::mat4& m);
    void set_array(std::string_view name, const Vec4* v, int count);
    void set_array(std::string_view name, const Vec3* v, int count);

private:
    uint32_t _program = 0;
    uint32_t _generation = 0;
    std::map<std::string, int, std::less<>> _locations;
};

}  // namespace eld::engine
