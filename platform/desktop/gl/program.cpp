/*
 * Builds a GL program from two shader sources and sets its uniforms by name. The constructor
 * compiles both stages and links them; each later set() or setArray() goes through uniform(),
 * which asks GL for a name's location once and then remembers it. The glUniform calls act on the
 * program in use, so use() has to come first.
 */
#include "platform/desktop/gl/program.hpp"

#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "platform/desktop/device_error.hpp"

namespace desktop::gl {
namespace {
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero. At least one zeroed character is kept, so an empty
    // log reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint compile(std::string_view program, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw DeviceError(std::string(program) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                          " shader does not compile: " + log);
    }
    return shader;
}
}  // namespace

Program::Program(std::string_view name, const char* vertexSource, const char* fragmentSource) : name_(name) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    handle_ = ProgramHandle(glCreateProgram());
    glAttachShader(handle_.id(), vs);
    glAttachShader(handle_.id(), fs);
    glLinkProgram(handle_.id());
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(handle_.id(), GL_LINK_STATUS, &ok);
    // handle_ already owns the program, so throwing from here still deletes it.
    if (!ok) throw DeviceError(name_ + " program does not link: " + infoLog(handle_.id(), true));
}

GLint Program::uniform(const char* name) {
    auto it = uniforms_.find(std::string_view(name));
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(handle_.id(), name);
    // A location of -1 is remembered too; GL silently ignores values set there.
    uniforms_.emplace(name, location);
    return location;
}

void Program::setArray(const char* name, const engine::Vec3* v, int count) {
    glUniform3fv(uniform(name), count, glm::value_ptr(*v));
}

void Program::setArray(const char* name, const engine::Mat4* m, int count) {
    // glm stores matrices by column, as GL expects, hence no transposing.
    glUniformMatrix4fv(uniform(name), count, GL_FALSE, glm::value_ptr(*m));
}

void Program::set(const char* name, const engine::Mat4& m) {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
}  // namespace desktop::gl
