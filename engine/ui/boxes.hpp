#pragma once
// Immediate-mode boxes: a behaviour's interface-pass hook (onInterface) draws a box with a
// style, optionally with text, at a rectangle in screen pixels with the origin at the
// top-left. The calls of a frame are recorded for the renderer, which draws them above every
// canvas; the record is cleared at the start of each interface pass.
#include <string>
#include <string_view>

#include "engine/core/asset_ref.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text_align.hpp"

namespace engine::ui {
struct BoxStyle {
    Color background{0, 0, 0, 0.35f};
    Color border{1, 1, 1, 0.8f};
    float borderWidth = 1;  // pixels
    SpriteRef sprite;       // drawn over the background when set
    Color textColor{1, 1, 1, 1};
    float fontSize = 14;  // pixels
    TextAlign align = TextAlign::center;

    static void describe(RecordFields<BoxStyle>& f);
};

struct BoxItem {
    Rect rect;  // pixels, origin at the top-left of the screen
    BoxStyle style;
    std::string text;
};

// Records a box for this frame with the running engine's interface.
void box(const Rect& topLeftPixels, const BoxStyle& style, std::string_view text = {});
}  // namespace engine::ui
