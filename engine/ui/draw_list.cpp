/*
 * Turns the laid-out widget nodes into draw items, keeping the order of the nodes. A node gives an
 * image item, a label item or both, the image first so that the text lies over it. Group alpha,
 * button tint and canvas scale are worked into the items here.
 */
#include "engine/ui/draw_list.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_pass.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/outline.hpp"

namespace engine::ui {
namespace {
Color times(const Color& a, const Color& b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

template <class T>
bool on(const T* part) {
    return part && part->isActiveAndEnabled();
}
}  // namespace

// The reference holds only until the following call, which may grow the vector and move the items.
// A reused item still has its old contents, so the fields of the other kind may be left from an
// earlier frame.
DrawItem& DrawList::next() {
    if (used_ == items_.size()) items_.emplace_back();
    return items_[used_++];
}

void DrawList::build(const std::vector<WidgetNode>& nodes, const Label* focusedLabel, int caret) {
    used_ = 0;
    const Color white{1, 1, 1, 1};
    for (const WidgetNode& n : nodes) {
        if (!n.visible) continue;
        const WidgetParts& p = n.rect->parts();
        const bool hasImage = on(p.image), hasLabel = on(p.label);
        if (!hasImage && !hasLabel) continue;
        Color tint = white;
        // Both the node's flag and the button's own must allow interaction for the normal tint.
        if (on(p.button))
            tint = n.interactable && p.button->interactable ? p.button->normalTint : p.button->disabledTint;
        const Vec2 scale = n.canvas->pixelsPerUnit();
        auto common = [&](DrawItem& item, DrawKind kind) {
            item.kind = kind;
            item.object = n.object;
            item.rect = n.screen;
            item.worldSpace = n.canvas->space == CanvasSpace::world;
            item.depth = n.depth;
            item.outlined = on(p.outline);
            if (item.outlined) {
                item.outlineColor = times(p.outline->color, white, n.alpha);
                item.outlinePixels = p.outline->distance * scale;
            }
        };
        if (hasImage) {
            DrawItem& item = next();
            common(item, DrawKind::image);
            item.color = times(p.image->color, tint, n.alpha);
            item.sprite = p.image->sprite.name;
            item.fill = p.image->fill;
            item.fillFraction = p.image->clampedFill();
            item.fillFromEnd = p.image->fillFromEnd;
        }
        if (hasLabel) {
            DrawItem& item = next();
            common(item, DrawKind::label);
            // The button's tint goes to one part only: with an image present the label keeps its
            // own colour.
            item.color = times(p.label->color, hasImage ? white : tint, n.alpha);
            item.text = p.label->text;
            item.font = p.label->font.name;
            item.fontPixels = p.label->fontSize * scale.y;
            item.align = p.label->align;
            // Matched by address, so a single label shows the caret and the others get -1.
            item.caret = p.label == focusedLabel ? caret : -1;
        }
    }
}
}  // namespace engine::ui
