#include "platform/desktop/renderer.hpp"

#include <GLES3/gl3.h>

namespace desktop {
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::draw(engine::Engine& /*engine*/, int width, int height) {
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
}  // namespace desktop
