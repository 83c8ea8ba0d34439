#pragma once
// A slider: a value between a minimum and a maximum, set by pressing and dragging along it.
//
// Rule for every control with a value (sliders and dropdowns alike): only the player's
// changes call the value-changed bindings and listeners, and only when the value really
// changes. Setting the value from code (setValue) is silent, so a menu that shows stored
// preferences on its controls at start does not write them back through its own operations.
#include <functional>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/binding.hpp"
#include "engine/ui/interactive_widget.hpp"

namespace engine::ui {
class LayoutRect;

// Stored as int in scene data.
enum class SliderDirection { leftToRight = 0, rightToLeft = 1, bottomToTop = 2, topToBottom = 3 };

class Slider : public InteractiveWidget {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::leftToRight;
    // Optional parts moved by the value: the fill spans from the start to the value, the
    // handle sits at the value (both by their anchors along the slider's axis).
    Ref<LayoutRect> fill;
    Ref<LayoutRect> handle;
    std::vector<OperationBinding> onValueChanged;

    Slider() = default;
    Slider(const Slider& other);
    static void describe(TypeBuilder<Slider>& t);

    // Always within [min, max] (and whole when asked), even after the range changed.
    float value() const;
    float normalizedValue() const;
    void setValue(float value) { value_ = value; }  // silent
    void setNormalizedValue(float t);               // silent
    void setRange(float min, float max) { minValue = min, maxValue = max; }

    // A change made by the player: notifies when the value changed.
    void setValueByPlayer(float value);
    void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
    void clearListeners() { listeners_.clear(); }

    // Moves the fill and handle anchors to the value (the layout does this every pass).
    void placeParts();

    void onPointerPress(const PointerEvent& event) override;
    void onPointerDrag(const PointerEvent& event) override;

  private:
    void followPointer(const PointerEvent& event);
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};
}  // namespace engine::ui
