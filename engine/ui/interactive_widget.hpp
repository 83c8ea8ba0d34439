#pragma once
// The common ground of the widgets the player operates (buttons, sliders, dropdowns, inputs):
// an interactable flag, and the group switches above them.
#include "engine/core/component.hpp"
#include "engine/ui/widget_parts.hpp"

namespace engine::ui {
class InteractiveWidget : public Behaviour {
  public:
    bool interactable = true;

    // Interactable itself, and allowed by every group opacity above it.
    bool interactableInHierarchy() const;

    void onAttach() override { widgetChanged(*this); }
    void onDetach() override { widgetChanged(*this); }
    void onActivationChanged(bool) override { widgetChanged(*this); }

  protected:
    InteractiveWidget() = default;
    InteractiveWidget(const InteractiveWidget& other) : Behaviour(other), interactable(other.interactable) {}
};
}  // namespace engine::ui
