#pragma once
// What the renderer draws of the widgets each frame: the visible labels and images in draw
// order, with their screen rectangles and final colours. Items are reused from frame to
// frame, so building the list allocates nothing once it has grown to the scene's size.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text_align.hpp"

namespace engine::ui {
struct WidgetNode;
class Label;

enum class DrawKind { image, label };

struct DrawItem {
    DrawKind kind = DrawKind::image;
    ObjRef object;
    Rect rect;    // pixels from the bottom-left (the bounds on a world canvas)
    Color color;  // the widget's colour × button tint × group opacity
    bool worldSpace = false;
    float depth = 0;  // world canvases: depth of the rectangle's centre (-1 near to 1 far)
    // Images
    std::string sprite;  // empty: a plain colour
    FillMode fill = FillMode::whole;
    float fillFraction = 1;
    bool fillFromEnd = false;
    // Labels
    std::string text;
    std::string font;
    float fontPixels = 0;  // the font size on the screen
    TextAlign align = TextAlign::topLeft;
    int caret = -1;  // characters before the caret of a focused input field; -1: none
    // Outline effect on the same object
    bool outlined = false;
    Color outlineColor;
    Vec2 outlinePixels{0, 0};
};

class DrawList {
  public:
    // `focusedLabel` shows the text of the focused input field, whose caret is at `caret`.
    void build(const std::vector<WidgetNode>& nodes, const Label* focusedLabel, int caret);
    std::span<const DrawItem> items() const { return {items_.data(), used_}; }
    void clear() { used_ = 0; }

  private:
    DrawItem& next();
    std::vector<DrawItem> items_;
    std::size_t used_ = 0;
};
}  // namespace engine::ui
