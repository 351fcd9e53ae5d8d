#pragma once
#include <cstdint>
#include <map>
#include <string>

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
    int location(const std::string& name);

    void set(const std::string& name, int v);
    void set(const std::string& name, float v);
    void set(const std::string& name, Vec2 v);
    void set(const std::string& name, Vec3 v);
    void set(const std::string& name, Vec4 v);
    void set(const std::string& name, const glm::mat4& m);
    void set_array(const std::string& name, const Vec4* v, int count);
    void set_array(const std::string& name, const Vec3* v, int count);

private:
    uint32_t _program = 0;
    uint32_t _generation = 0;
    std::map<std::string, int, std::less<>> _locations;
};

}  // namespace eld::engine
