#pragma once
// Draws the engine's scene and interface into the window with OpenGL ES 3.0: every camera
// (secondary ones into their target textures first), particle effects, then the interface.
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "platform/desktop/font_set.hpp"
#include "platform/desktop/gl/draw_stats.hpp"
#include "platform/desktop/gl/targets.hpp"
#include "platform/desktop/texture_cache.hpp"

namespace desktop {
class ScenePass;
class ParticlePass;
class InterfacePass;

struct FrameStats {
    int drawCalls = 0;           // glDraw* calls of the last frame, every pass together
    int sceneDrawCalls = 0;      // of which the cameras' scene and shadow passes
    int interfaceDrawCalls = 0;  // of which the interface
    int instances = 0;
    int multisamples = 0;  // samples per pixel of the screen's frame (0: none)
};

class Renderer {
  public:
    explicit Renderer(engine::Engine& engine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame into the window's framebuffer of `width` × `height` pixels.
    void draw(engine::Engine& engine, int width, int height);
    const FrameStats& lastFrame() const { return stats_; }
    TextureCache& textures() { return textures_; }
    FontSet& fonts() { return *fonts_; }

  private:
    void drawCameras(engine::Engine& engine, int width, int height, gl::DrawStats& stats);
    void bindCameraTarget(const engine::Camera& camera, int width, int height, int samples);
    static void clearFor(const engine::Camera& camera, const engine::PixelRect& rect);

    TextureCache textures_;
    std::unique_ptr<FontSet> fonts_;
    gl::ScreenTarget screen_;
    gl::TextureTargets targets_;
    std::unique_ptr<ScenePass> scene_;
    std::unique_ptr<ParticlePass> particles_;
    std::unique_ptr<InterfacePass> interface_;
    std::vector<engine::Camera*> cameras_;
    std::vector<engine::Light*> lights_;
    FrameStats stats_;
};
}  // namespace desktop
