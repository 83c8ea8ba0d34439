/*
 * Keeps a slider's value, shows it through the anchors of its fill and handle, and changes it from
 * the pointer. A press or drag becomes a fraction of the slider's rectangle, then a value in the
 * range, and goes through setValueByPlayer, which notifies. The stored value_ may lie outside the
 * range, since code and scene data write it directly; value() corrects it on each read.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine::ui {
namespace {
int axisOf(SliderDirection d) {
    return d == SliderDirection::leftToRight || d == SliderDirection::rightToLeft ? 0 : 1;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::rightToLeft || d == SliderDirection::topToBottom;
}
}  // namespace

// Written by hand so that listeners_ stays behind: a copy keeps the bindings but starts with no
// listeners. A new field must be added here too, or copies lose it.
Slider::Slider(const Slider& o)
    : InteractiveWidget(o),
      minValue(o.minValue),
      maxValue(o.maxValue),
      wholeNumbers(o.wholeNumbers),
      direction(o.direction),
      fill(o.fill),
      handle(o.handle),
      onValueChanged(o.onValueChanged),
      value_(o.value_) {}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("interactable", &Slider::interactable)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction)
        .field("fill", &Slider::fill)
        .field("handle", &Slider::handle)
        .field("onValueChanged", &Slider::onValueChanged);
}

float Slider::value() const {
    // The limits are sorted first because minValue may exceed maxValue, and std::clamp requires
    // low <= high.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    const float v = std::clamp(value_, low, high);
    if (!wholeNumbers) return v;
    float whole = std::round(v);
    // Rounding can leave a fractional range: with 0.4 to 3.6, 3.6 rounds to 4 and is brought back
    // to 3, and 0.4 rounds to 0 and is raised to 1.
    if (whole < low) whole = std::ceil(low);
    if (whole > high) whole = std::floor(high);
    return whole;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a descending range as well: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    value_ = minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f);
}

void Slider::setValueByPlayer(float wanted) {
    const float before = value();
    value_ = wanted;
    const float now = value();
    value_ = now;
    // Compares corrected values, so dragging a whole-number slider from 3.2 to 3.4 stays at 3 and
    // notifies nobody.
    if (now == before) return;
    // Iterates over a copy, because a binding or listener may add or clear listeners during the
    // calls.
    const auto listeners = listeners_;
    invokeAll(onValueChanged, Literal(now));
    for (const auto& listener : listeners) listener(now);
}

void Slider::placeParts() {
    const int axis = axisOf(direction);
    const float t = normalizedValue();
    const bool back = reversed(direction);
    if (LayoutRect* f = fill.get()) {
        // Only the slider's own axis is touched. At t = 0.25 a reversed fill spans 0.75 to 1, with
        // the handle at 0.75.
        f->anchorMin[axis] = back ? 1 - t : 0;
        f->anchorMax[axis] = back ? 1 : t;
    }
    if (LayoutRect* h = handle.get()) h->anchorMin[axis] = h->anchorMax[axis] = back ? 1 - t : t;
}

void Slider::followPointer(const PointerEvent& event) {
    if (event.button != 0 || !interactableInHierarchy()) return;
    auto* rect = object().get<LayoutRect>();
    Vec2 local;
    if (!rect || !rect->screenToLocal(event.position, local)) return;
    const Rect& r = rect->localRect();
    const int axis = axisOf(direction);
    // An empty rectangle would mean dividing by zero below.
    if (r.size[axis] <= 0) return;
    float t = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    if (reversed(direction)) t = 1 - t;
    setValueByPlayer(minValue + (maxValue - minValue) * t);
}

void Slider::onPointerPress(const PointerEvent& event) {
    followPointer(event);
}
void Slider::onPointerDrag(const PointerEvent& event) {
    followPointer(event);
}
}  // namespace engine::ui
