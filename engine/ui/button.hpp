#pragma once
// A button: a click (press and release over it with the left button or a finger) calls the
// operations bound in scene data, then the listeners added in code. The image on the same
// object (or else its label) is tinted by the normal or the disabled tint.
#include <functional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/binding.hpp"
#include "engine/ui/interactive_widget.hpp"

namespace engine::ui {
class Button : public InteractiveWidget {
  public:
    Color normalTint{1, 1, 1, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<OperationBinding> onClick;

    Button() = default;
    // A copy keeps the scene bindings; listeners added in code stay with the original.
    Button(const Button& other);

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void clearListeners() { listeners_.clear(); }
    // What a click does, also when code asks for it; nothing while not interactable.
    void click();
    Color tint() const { return interactableInHierarchy() ? normalTint : disabledTint; }

    void onPointerClick(const PointerEvent& event) override;

  private:
    std::vector<std::function<void()>> listeners_;
};
}  // namespace engine::ui
