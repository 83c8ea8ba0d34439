#pragma once
// A linked GLSL ES 3.00 program and its uniforms by name.
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/object_store.hpp"
#include "platform/desktop/gl/gl_handles.hpp"

namespace desktop::gl {
class Program {
  public:
    // Throws DeviceError with the compiler's log when a stage does not compile or link.
    Program(std::string_view name, const char* vertexSource, const char* fragmentSource);

    void use() const { glUseProgram(handle_.id()); }
    GLint uniform(const char* name);  // -1 for uniforms the compiler removed

    void set(const char* name, int v) { glUniform1i(uniform(name), v); }
    void set(const char* name, float v) { glUniform1f(uniform(name), v); }
    void set(const char* name, const engine::Vec2& v) { glUniform2f(uniform(name), v.x, v.y); }
    void set(const char* name, const engine::Vec3& v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
    void set(const char* name, const engine::Vec4& v) { glUniform4f(uniform(name), v.x, v.y, v.z, v.w); }
    void set(const char* name, const engine::Mat4& m);
    // Uniform arrays from their first element's name ("uSpotColour").
    void setArray(const char* name, const float* v, int count) { glUniform1fv(uniform(name), count, v); }
    void setArray(const char* name, const engine::Vec3* v, int count);
    void setArray(const char* name, const engine::Mat4* m, int count);

  private:
    ProgramHandle handle_;
    std::string name_;
    engine::StringMap<GLint> uniforms_;  // looked up without allocating
};
}  // namespace desktop::gl
