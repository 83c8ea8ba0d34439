#pragma once
// Framebuffers the renderer draws into: the multisampled screen, camera target textures, the
// sun's shadow map.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_store.hpp"
#include "platform/desktop/gl/gl_handles.hpp"

namespace desktop::gl {
// The screen's frame, multisampled when the quality settings ask for it; resolved into the
// window's framebuffer before the interface is drawn over it.
class ScreenTarget {
  public:
    // Binds the framebuffer the scene is drawn into this frame.
    void begin(int width, int height, int samples);
    // Resolves the samples into the window's framebuffer and binds that.
    void resolve();
    int samples() const { return samples_; }

  private:
    Framebuffer fbo_;
    Renderbuffer colour_, depth_;
    int width_ = 0, height_ = 0, samples_ = 0;
};

struct TextureTarget {
    Framebuffer fbo;
    Texture colour;
    Renderbuffer depth;
    int width = 0, height = 0;
};

// The target textures of secondary cameras, by name; the interface shows them as images.
class TextureTargets {
  public:
    // The target of that name and size, made or resized on demand.
    TextureTarget& get(std::string_view name, int width, int height);
    const TextureTarget* find(std::string_view name) const;

  private:
    engine::StringMap<TextureTarget> targets_;
};

// The sun's depth map: one square atlas holding 1, 2 or 4 cascade tiles.
class ShadowAtlas {
  public:
    static constexpr int size = 2048;
    ShadowAtlas();
    static int tileSize(int cascades) { return cascades <= 1 ? size : size / 2; }
    // Pixels of cascade `i`'s tile: x, y, side.
    static void tile(int cascades, int i, int& x, int& y, int& side);
    void bindForDrawing();
    GLuint texture() const { return depth_.id(); }

  private:
    Framebuffer fbo_;
    Texture depth_;
};
}  // namespace desktop::gl
