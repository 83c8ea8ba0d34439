/*
 * Builds one frame out of cameras and interface. draw hands the cameras to drawCameras, resolves
 * their shared screen target, then lets the interface draw into framebuffer 0 on top. Scene
 * instances are prepared once per frame; after that each camera goes through shadows, target,
 * clear, scene and particles in turn, because these steps leave OpenGL state behind for the next.
 * A camera's position in cameras_ is also the index by which the scene pass finds its instances.
 */
#include "platform/desktop/renderer.hpp"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/render/render_system.hpp"
#include "platform/desktop/interface_pass.hpp"
#include "platform/desktop/particle_pass.hpp"
#include "platform/desktop/scene_pass.hpp"

namespace desktop {
// Members are initialised in the order the class declares them, not in the order of this list;
// interface_ is built from *fonts_, so fonts_ has to stay declared before it.
Renderer::Renderer(engine::Engine& engine)
    : textures_(engine.assets()),
      fonts_(std::make_unique<FontSet>(engine.assets())),
      scene_(std::make_unique<ScenePass>()),
      particles_(std::make_unique<ParticlePass>()),
      interface_(std::make_unique<InterfacePass>(*fonts_)) {}

// Defined here because deleting the passes needs their full types, which the header only
// forward-declares.
Renderer::~Renderer() = default;

void Renderer::draw(engine::Engine& engine, int width, int height) {
    gl::DrawStats scene;
    gl::DrawStats ui;
    drawCameras(engine, width, height, scene);
    screen_.resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    interface_->draw(engine, width, height, textures_, targets_, ui);
    stats_ = {scene.drawCalls + ui.drawCalls, scene.drawCalls, ui.drawCalls, scene.instances,
              screen_.samples()};
}

void Renderer::drawCameras(engine::Engine& engine, int width, int height, gl::DrawStats& stats) {
    auto* render = engine.system<engine::RenderSystem>();
    if (render) {
        const auto& q = render->quality().details();
        textures_.applyQuality(q.textureMipmapLimit, q.anisotropic);
        render->camerasInDrawOrder(cameras_);
        render->lights(lights_);
    } else {
        cameras_.clear();
    }
    const int samples = render ? render->quality().multisampleCount() : 0;
    screen_.begin(width, height, samples);
    // Scissor and depth mask both limit glClear, so they are opened first. A frame without cameras
    // still ends up black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!render || cameras_.empty()) return;
    scene_->prepare(*render, cameras_);
    const engine::Light* sun = render->sun();
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        const engine::Camera& camera = *cameras_[i];
        const engine::CameraView view = camera.view();
        const int index = static_cast<int>(i);
        // Only the cameras the player looks through get the sun's shadows; the minimap does without.
        const CascadeSet cascades =
            camera.drawsToScreen() ? scene_->drawShadows(*render, view, sun, index, stats) : CascadeSet{};
        // drawShadows may have left the shadow atlas bound, so the camera's own target is bound
        // after it.
        bindCameraTarget(camera, width, height, samples);
        clearFor(camera, view.pixels);
        scene_->drawScene(*render, view, sun, lights_, cascades, index, textures_, stats);
        particles_->draw(engine, camera, view, textures_, stats);
        glDisable(GL_SCISSOR_TEST);
    }
}

void Renderer::bindCameraTarget(const engine::Camera& camera, int width, int height, int samples) {
    if (camera.drawsToScreen()) {
        screen_.begin(width, height, samples);
    } else {
        const engine::Vec2 size = camera.surfaceSize();
        const int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.get(camera.targetTexture, w, h).fbo.id());
    }
}

void Renderer::clearFor(const engine::Camera& camera, const engine::PixelRect& rect) {
    const auto x = static_cast<GLint>(rect.x), y = static_cast<GLint>(rect.y);
    const auto w = static_cast<GLsizei>(rect.width), h = static_cast<GLsizei>(rect.height);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor keeps a camera from wiping its neighbours
    // on the same target.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clear) {
        case engine::CameraClear::color:
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClear::depthOnly:
            // Colours of earlier cameras stay, and this one draws over them.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClear::nothing:
            break;
    }
}
}  // namespace desktop
