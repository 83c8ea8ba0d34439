/*
 * Draws the particles of the active effects a camera shows as one instanced batch of blended
 * quads. For each draw(), collect() rebuilds the list of quads in world space, which is then
 * uploaded and drawn with the camera's right and up directions. The particles are not sorted, so
 * they blend in the order they were collected.
 */
#include "platform/desktop/particle_pass.hpp"

#include <cstddef>

#include "engine/core/scene_object.hpp"
#include "engine/effects/particle_effect.hpp"
#include "platform/desktop/gl/shaders.hpp"

namespace desktop {
ParticlePass::ParticlePass()
    : program_("particles", gl::shaders::particleVertex, gl::shaders::particleFragment),
      vao_(gl::makeVertexArray()),
      buffer_(gl::makeBuffer()) {
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Quad),
                          reinterpret_cast<const void*>(offsetof(Quad, centreAndSize)));
    // A divisor of 1 moves the attribute on once per instance, so all six vertices of a quad read
    // the same particle.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Quad),
                          reinterpret_cast<const void*>(offsetof(Quad, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

void ParticlePass::collect(engine::Engine& engine, const engine::Camera& camera) {
    // Both vectors are members and only cleared, so their memory is reused from one draw to the
    // next.
    quads_.clear();
    effects_.clear();
    engine.objects().findAllOfType(effects_);
    for (const engine::ParticleEffect* effect : effects_) {
        if (!effect->isActiveAndEnabled() || !camera.shows(effect->object())) continue;
        const engine::Mat4& local = effect->object().worldMatrix();
        for (const engine::Particle& p : effect->particles()) {
            // Particles not in world space follow their effect's object: its matrix moves the
            // position, while the size is passed on unscaled.
            const engine::Vec3 at =
                effect->worldSpace ? p.position : engine::Vec3(local * engine::Vec4(p.position, 1));
            quads_.push_back({engine::Vec4(at, p.size), p.color});
        }
    }
}

void ParticlePass::draw(engine::Engine& engine, const engine::Camera& camera, const engine::CameraView& view,
                        TextureCache& /*textures*/, gl::DrawStats& stats) {
    collect(engine, camera);
    // Returns before any GL state is changed.
    if (quads_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    if (quads_.size() > capacity_) {
        // Reserves twice the need, so 100 particles make room for 200 and slow growth does not
        // reallocate on every draw.
        capacity_ = quads_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Quad)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads_.size() * sizeof(Quad)), quads_.data());
    program_.use();
    program_.set("uViewProjection", view.viewProjection());
    // The camera's own axes turned into world space, from which a quad can be spread to face the
    // viewer.
    program_.set("uCameraRight", view.rotation * engine::Vec3(1, 0, 0));
    program_.set("uCameraUp", view.rotation * engine::Vec3(0, 1, 0));
    program_.set("uUseTexture", 0);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by the scene's depth but write none, or a nearer translucent one would
    // cut out those drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_.id());
    stats.drawArraysInstanced(GL_TRIANGLES, 6, static_cast<GLsizei>(quads_.size()));
    glBindVertexArray(0);
    // Writing must be switched back on, because the mask would also stop glClear from clearing the
    // depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}
}  // namespace desktop
