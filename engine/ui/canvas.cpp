/*
 * Ties a canvas to the interface: attaching, detaching and switching it are passed to the UI
 * system when there is one, and each is reported as a widget change. The rest is scale arithmetic.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
Canvas::Canvas(const Canvas& o)
    : Component(o),
      space(o.space),
      sortOrder(o.sortOrder),
      scaleWithScreen(o.scaleWithScreen),
      referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight),
      receivesPointer(o.receivesPointer),
      facesCamera(o.facesCamera) {}

// Blends the two ratios in logarithms, so empty sizes must leave early with 1. A 2560x720 screen
// against 1280x720 gives logs 1 and 0; a match of 0.5 yields 2^0.5, about 1.41.
float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float t = match < 0 ? 0 : (match > 1 ? 1 : match);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

Vec2 Canvas::toCanvasUnits(Vec2 v) const {
    return {pixelsPerUnit_.x != 0 ? v.x / pixelsPerUnit_.x : 0,
            pixelsPerUnit_.y != 0 ? v.y / pixelsPerUnit_.y : 0};
}

void Canvas::onAttach() {
    if (auto* ui = UiSystem::find(engine())) ui->addCanvas(*this);
    widgetChanged(*this);
}

void Canvas::onDetach() {
    if (auto* ui = UiSystem::find(engine())) ui->removeCanvas(*this);
    widgetChanged(*this);
}

void Canvas::onActivationChanged(bool active) {
    if (auto* ui = UiSystem::find(engine())) ui->canvasSwitched(*this, active);
    widgetChanged(*this);
}
}  // namespace engine::ui
