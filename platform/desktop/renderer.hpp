#pragma once
// Draws the engine's scene and interface into the window with OpenGL ES 3.0.
#include "engine/core/engine.hpp"

namespace desktop {
struct FrameStats {
    int drawCalls = 0;  // glDraw* calls of the last frame, all passes together
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame into the window's framebuffer of `width` × `height` pixels.
    void draw(engine::Engine& engine, int width, int height);
    const FrameStats& lastFrame() const { return stats_; }

private:
    FrameStats stats_;
};
}  // namespace desktop
