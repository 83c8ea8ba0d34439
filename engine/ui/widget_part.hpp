#pragma once
// A plain (non-behaviour) part of a widget; it tells the interface when it comes, goes or
// is switched, so that hit tests never see a stale widget.
#include "engine/core/component.hpp"
#include "engine/ui/widget_parts.hpp"

namespace engine::ui {
class WidgetPart : public Component {
  public:
    void onAttach() override { widgetChanged(*this); }
    void onDetach() override { widgetChanged(*this); }
    void onActivationChanged(bool) override { widgetChanged(*this); }

  protected:
    WidgetPart() = default;
    WidgetPart(const WidgetPart& other) : Component(other) {}
};
}  // namespace engine::ui
