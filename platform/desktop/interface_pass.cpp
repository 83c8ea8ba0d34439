/*
 * Turns the widgets' draw list and the immediate-mode boxes into coloured, textured quads in
 * screen pixels with the origin at the bottom left. Data goes from draw() through drawItem() or
 * drawBox() to quad(), which appends six vertices to a shared batch. Before adding quads, callers
 * name their texture and mode with use(), which flushes the pending batch when either changes; a
 * glyph cache reset and the end of draw() flush it too. Nothing is depth-tested, so the order of
 * the calls is the order of overlap.
 */
#include "platform/desktop/interface_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/ui/ui_system.hpp"
#include "platform/desktop/gl/shaders.hpp"
#include "platform/desktop/text_measurer.hpp"

namespace desktop {
namespace {
using engine::Color;
using engine::Vec2;
using engine::Vec4;
using engine::ui::FillMode;
using engine::ui::Rect;
using engine::ui::TextAlign;

// glVertexAttribPointer takes its byte offset into the bound buffer in the form of a pointer.
const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// 0 left, 1 centre, 2 right: the column of the alignment.
int column(TextAlign a) {
    // Relies on the enumerators standing in rows of three, each ordered left, centre, right: value
    // 4 gives 4 % 3 = 1, centre.
    return static_cast<int>(a) % 3;
}

Color faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}
}  // namespace

InterfacePass::InterfacePass(FontSet& fonts)
    : fonts_(fonts),
      program_("interface", gl::shaders::interfaceVertex, gl::shaders::interfaceFragment),
      vao_(gl::makeVertexArray()),
      buffer_(gl::makeBuffer()) {
    // Queued quads hold coordinates into the glyph texture, so they must be drawn before the cache
    // reuses its space. The callback captures this, so the pass must stay at one address.
    glyphs_.setBeforeReset([this] { flush(); });
    glBindVertexArray(vao_.id());
    // Each glVertexAttribPointer call below records the buffer bound at that moment, so this
    // binding has to come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(Vertex, fill)));
    glBindVertexArray(0);
}

void InterfacePass::draw(engine::Engine& engine, int width, int height, TextureCache& textures,
                         const gl::TextureTargets& targets, gl::DrawStats& stats) {
    // Without a UI system there is nothing to draw, and no GL state is touched.
    auto* ui = engine::ui::UiSystem::find(engine);
    if (!ui) return;
    // flush() counts its draw calls through this pointer, so it is set before the first quad and
    // cleared after the last flush.
    stats_ = &stats;
    // The caret shows during the first half of each second: 12.3 s gives 0.3, visible; 12.7 s
    // gives 0.7, hidden.
    caretVisible_ = std::fmod(engine.time().unscaledTime, 1.0) < 0.5;
    engine::Mat4 projection(1.0f);
    // Maps pixels to clip space: x = 0 becomes -1 and x = width becomes 2 - 1 = 1, and likewise
    // for y, which therefore grows upwards.
    projection[0][0] = 2.0f / static_cast<float>(width);
    projection[1][1] = 2.0f / static_cast<float>(height);
    projection[3] = Vec4(-1, -1, 0, 1);
    program_.use();
    program_.set("uProjection", projection);
    program_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over an opaque pixel gives 0.5
    // + 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    texture_ = 0;
    mode_ = TextureMode::none;
    for (const auto& item : ui->drawList()) drawItem(item, textures, targets);
    for (const auto& box : ui->boxes()) drawBox(box, height, textures);
    flush();
    glDisable(GL_BLEND);
    stats_ = nullptr;
}

void InterfacePass::drawItem(const engine::ui::DrawItem& item, TextureCache& textures,
                             const gl::TextureTargets& targets) {
    const Vec2 o = item.outlinePixels;
    // An outline is four copies shifted to the diagonals, drawn before the item itself so that the
    // item covers their middle.
    const Vec2 outlineSteps[] = {{o.x, o.y}, {-o.x, o.y}, {o.x, -o.y}, {-o.x, -o.y}};
    if (item.kind == engine::ui::DrawKind::image) {
        if (item.outlined)
            for (Vec2 step : outlineSteps)
                drawImage(item, {item.rect.min + step, item.rect.size}, item.outlineColor, textures, targets);
        drawImage(item, item.rect, item.color, textures, targets);
        return;
    }
    // The text's own alpha scales the outline's, so both fade together: 0.5 on text of alpha 0.4
    // gives 0.2. The copies pass -1 as caret, which matches no position.
    if (item.outlined)
        for (Vec2 step : outlineSteps)
            drawText(item.text, item.font, item.fontPixels, item.align,
                     {item.rect.min + step, item.rect.size}, faded(item.outlineColor, item.color.a), -1);
    drawText(item.text, item.font, item.fontPixels, item.align, item.rect, item.color,
             caretVisible_ ? item.caret : -1);
}

void InterfacePass::drawImage(const engine::ui::DrawItem& item, const Rect& rect, const Color& color,
                              TextureCache& textures, const gl::TextureTargets& targets) {
    QuadUv uv;
    if (item.sprite.empty()) {
        use(0, TextureMode::none);
    } else if (const auto* target = targets.find(item.sprite)) {
        use(target->colour.id(), TextureMode::image);  // a camera's picture: rows bottom-up
    } else if (const TextureInfo* sprite = textures.sprite(item.sprite)) {
        use(sprite->id, TextureMode::image);
        uv = {0, 1, 1, 0};  // image files store their top row first
    } else {
        use(0, TextureMode::none);
    }
    const float f = std::clamp(item.fillFraction, 0.0f, 1.0f);
    Rect r = rect;
    // Shortens the quad and its texture range by the same fraction, so the picture is cropped, not
    // squeezed. With f = 0.25 from the end, a quad at x = 100 of width 80 becomes x = 160, width
    // 20, and u 0..1 becomes 0.75..1. It also works on the reversed v range of image files, since
    // hi - lo may be negative.
    const auto cut = [&](float& lo, float& hi, float& min, float& size) {
        const float keep = size * f;
        if (item.fillFromEnd) {
            lo = lo + (hi - lo) * (1 - f);
            min += size - keep;
        } else {
            hi = lo + (hi - lo) * f;
        }
        size = keep;
    };
    switch (item.fill) {
        case FillMode::whole:
            break;
        case FillMode::horizontal:
            cut(uv.u0, uv.u1, r.min.x, r.size.x);
            break;
        case FillMode::vertical:
            cut(uv.v0, uv.v1, r.min.y, r.size.y);
            break;
        case FillMode::radial:
            // A radial fill keeps the full quad and hands the fraction to the shader; fill.x is 1
            // here and 0 for other quads.
            quad(r, color, uv, {1, f, item.fillFromEnd ? 1.0f : 0.0f, 0});
            return;
    }
    if (r.size.x > 0 && r.size.y > 0) quad(r, color, uv);
}

void InterfacePass::drawText(std::string_view text, std::string_view fontName, float pixels, TextAlign align,
                             const Rect& area, const Color& color, int caret) {
    // Empty text still goes on when it has a caret to place.
    if (pixels <= 0 || (text.empty() && caret < 0)) return;
    TTF_Font* font = fonts_.font(fontName, pixels);
    const Rect block = engine::ui::alignText(area, measureText(font, text), align);
    const float skip = static_cast<float>(TTF_FontLineSkip(font));
    const float glyphHeight = static_cast<float>(TTF_FontHeight(font));
    float top = block.max().y;
    int codePoints = 0;
    // Lines are laid out downwards from the top of the aligned block. The last one has no '\n', so
    // find() gives npos and min() turns that into the end of the text.
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // Each line is aligned within the block by its spare width: a 60 pixel line in a 100 pixel
        // block has 40 to spare and starts at 20 when centred, at 40 when right-aligned. floor()
        // keeps glyphs on whole pixels.
        const float slack = block.size.x - lineWidth(font, line);
        float pen = std::floor(block.min.x + (column(align) == 0   ? 0
                                              : column(align) == 1 ? slack * 0.5f
                                                                   : slack));
        const float baseTop = std::floor(top);
        char32_t previous = 0;
        for (std::size_t at = 0; at < line.size();) {
            const char32_t cp = nextCodePoint(line, at);
            pen += static_cast<float>(kerning(font, previous, cp));
            previous = cp;
            // codePoints runs on across lines and counts each break, so in "ab\ncd" caret 2 falls
            // at the end of the first line and caret 3 before the c.
            if (codePoints++ == caret) quad({{pen, baseTop - glyphHeight}, {2, glyphHeight}}, color);
            // Fetched before use() and quad(): a lookup that resets the cache flushes the older
            // quads first, and only then are this glyph's coordinates queued.
            const Glyph& g = glyphs_.glyph(font, cp);
            // A glyph without pixels, such as a space, only moves the pen.
            if (g.width > 0) {
                use(glyphs_.texture(), TextureMode::glyphs);
                quad({{pen + static_cast<float>(g.offsetX), baseTop - static_cast<float>(g.height)},
                      {static_cast<float>(g.width), static_cast<float>(g.height)}},
                     color, {g.u0, g.v1, g.u1, g.v0});
            }
            pen += static_cast<float>(g.advance);
        }
        if (codePoints == caret) quad({{pen, baseTop - glyphHeight}, {2, glyphHeight}}, color);
        if (end == text.size()) break;
        ++codePoints;  // the line break
        start = end + 1;
        top -= skip;
    }
}

void InterfacePass::drawBox(const engine::ui::BoxItem& box, int screenHeight, TextureCache& textures) {
    const auto& s = box.style;
    // Boxes measure y from the top of the screen, quads from the bottom: at height 600, a box at y
    // = 10 and 50 high gets its lower edge at 540.
    const Rect r{{box.rect.min.x, static_cast<float>(screenHeight) - box.rect.min.y - box.rect.size.y},
                 box.rect.size};
    use(0, TextureMode::none);
    quad(r, s.background);
    if (s.sprite) {
        if (const TextureInfo* sprite = textures.sprite(s.sprite.name)) {
            use(sprite->id, TextureMode::image);
            quad(r, {1, 1, 1, 1}, {0, 1, 1, 0});
        }
    }
    if (s.borderWidth > 0) {
        use(0, TextureMode::none);
        const float b = s.borderWidth;
        quad({r.min, {r.size.x, b}}, s.border);
        quad({{r.min.x, r.max().y - b}, {r.size.x, b}}, s.border);
        // The side strips stop short of the top and bottom ones, so a translucent border is not
        // blended twice in the corners: a 40 pixel high box with a border of 2 gets sides of 36.
        quad({{r.min.x, r.min.y + b}, {b, r.size.y - 2 * b}}, s.border);
        quad({{r.max().x - b, r.min.y + b}, {b, r.size.y - 2 * b}}, s.border);
    }
    if (!box.text.empty()) drawText(box.text, {}, s.fontSize, s.align, r, s.textColor, -1);
}

void InterfacePass::quad(const Rect& r, const Color& color, QuadUv uv, Vec4 fill) {
    const Vec2 lo = r.min, hi = r.max();
    // fill.zw carries the corner in the quad's own 0..1 square, for the radial cut; a fill
    // counted from the end mirrors it.
    const bool mirrored = fill.z > 0.5f;
    const auto corner = [&](float x, float y) {
        Vec4 f = fill;
        f.z = mirrored ? 1 - x : x;
        f.w = y;
        return f;
    };
    const Vertex v[4] = {{{lo.x, lo.y}, {uv.u0, uv.v0}, color, corner(0, 0)},
                         {{hi.x, lo.y}, {uv.u1, uv.v0}, color, corner(1, 0)},
                         {{hi.x, hi.y}, {uv.u1, uv.v1}, color, corner(1, 1)},
                         {{lo.x, hi.y}, {uv.u0, uv.v1}, color, corner(0, 1)}};
    // Two triangles sharing the diagonal from corner 0 to corner 2; there is no index buffer, so
    // those corners are repeated.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
}

void InterfacePass::use(GLuint texture, TextureMode mode) {
    if (texture == texture_ && mode == mode_) return;
    // Flushing must come before the new values are stored, because flush() draws the queued quads
    // with texture_ and mode_.
    flush();
    texture_ = texture;
    mode_ = mode;
}

void InterfacePass::flush() {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_.id());
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, which the uploads below need.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    if (vertices_.size() > capacity_) {
        // Counted in vertices, with room to grow: a batch of 600 reserves 1200, and storage is
        // reallocated only for a batch larger than that.
        capacity_ = vertices_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    glBindTexture(GL_TEXTURE_2D, texture_);
    program_.set("uTextureMode", static_cast<int>(mode_));
    stats_->drawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}
}  // namespace desktop
