#pragma once
// Every draw call goes through here so that a frame's calls are counted.
#include <GLES3/gl3.h>

namespace desktop::gl {
struct DrawStats {
    int drawCalls = 0;
    int instances = 0;

    void drawElementsInstanced(GLenum mode, GLsizei count, GLenum type, GLsizei instanceCount) {
        glDrawElementsInstanced(mode, count, type, nullptr, instanceCount);
        ++drawCalls;
        instances += instanceCount;
    }
    void drawArrays(GLenum mode, GLint first, GLsizei count) {
        glDrawArrays(mode, first, count);
        ++drawCalls;
    }
    void drawArraysInstanced(GLenum mode, GLsizei count, GLsizei instanceCount) {
        glDrawArraysInstanced(mode, 0, count, instanceCount);
        ++drawCalls;
        instances += instanceCount;
    }
};
}  // namespace desktop::gl
