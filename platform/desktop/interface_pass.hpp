#pragma once
// The interface over the scene: the widgets' draw list (images with colour and fill, labels
// with their outlines, world canvases already placed on the screen), then the immediate-mode
// boxes. Quads are batched; a batch ends only where the texture changes.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/boxes.hpp"
#include "engine/ui/draw_list.hpp"
#include "platform/desktop/font_set.hpp"
#include "platform/desktop/gl/draw_stats.hpp"
#include "platform/desktop/gl/program.hpp"
#include "platform/desktop/gl/targets.hpp"
#include "platform/desktop/glyph_cache.hpp"
#include "platform/desktop/texture_cache.hpp"

namespace desktop {
// Texture coordinates at a quad's bottom-left and top-right.
struct QuadUv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class InterfacePass {
  public:
    explicit InterfacePass(FontSet& fonts);
    void draw(engine::Engine& engine, int width, int height, TextureCache& textures,
              const gl::TextureTargets& targets, gl::DrawStats& stats);

  private:
    enum class TextureMode { none = 0, image = 1, glyphs = 2 };
    struct Vertex {
        engine::Vec2 position;
        engine::Vec2 uv;
        engine::Color color;
        engine::Vec4 fill;
    };

    void drawItem(const engine::ui::DrawItem& item, TextureCache& textures,
                  const gl::TextureTargets& targets);
    void drawImage(const engine::ui::DrawItem& item, const engine::ui::Rect& rect, const engine::Color& color,
                   TextureCache& textures, const gl::TextureTargets& targets);
    void drawText(std::string_view text, std::string_view font, float pixels, engine::ui::TextAlign align,
                  const engine::ui::Rect& area, const engine::Color& color, int caret);
    void drawBox(const engine::ui::BoxItem& box, int screenHeight, TextureCache& textures);
    void quad(const engine::ui::Rect& rect, const engine::Color& color, QuadUv uv = {},
              engine::Vec4 fill = {0, 0, 0, 0});
    void use(GLuint texture, TextureMode mode);
    void flush();

    FontSet& fonts_;
    GlyphCache glyphs_;
    gl::Program program_;
    gl::VertexArray vao_;
    gl::Buffer buffer_;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    TextureMode mode_ = TextureMode::none;
    gl::DrawStats* stats_ = nullptr;
    bool caretVisible_ = true;
};
}  // namespace desktop
