/*
 * Turns live particles into quads and draws them with one program, vertex array and buffer. The
 * quad list, the effect list and the buffer capacity are members, so they last from one draw to
 * the next.
 */
#pragma once
// Every live particle of the scene as a camera-facing quad, all effects in one draw.
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "platform/desktop/gl/draw_stats.hpp"
#include "platform/desktop/gl/program.hpp"
#include "platform/desktop/texture_cache.hpp"

namespace engine {
class ParticleEffect;
}

namespace desktop {
class ParticlePass {
  public:
    ParticlePass();
    void draw(engine::Engine& engine, const engine::Camera& camera, const engine::CameraView& view,
              TextureCache& textures, gl::DrawStats& stats);

  private:
    struct Quad {
        // Centre and size share one vector, so a quad is just two four-part values.
        engine::Vec4 centreAndSize;
        engine::Color color;
    };
    void collect(engine::Engine& engine, const engine::Camera& camera);

    gl::Program program_;
    gl::VertexArray vao_;
    gl::Buffer buffer_;
    std::size_t capacity_ = 0;
    std::vector<Quad> quads_;
    std::vector<engine::ParticleEffect*> effects_;
};
}  // namespace desktop
