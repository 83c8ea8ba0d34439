/*
 * Holds a widget's layout settings, converts between its own units and screen pixels, and caches
 * the parts found on its object. The conversions depend on canvas_, which the layout pass sets: on
 * a world canvas they go through the current view, otherwise world x and y are taken as pixels.
 * Attaching, detaching and activation changes are reported through widgetChanged().
 */
#include "engine/ui/layout_rect.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/screen_plane.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
namespace {
std::optional<ViewInfo> viewOf(const Component& c) {
    auto* ui = UiSystem::find(c.engine());
    return ui ? ui->currentView() : std::nullopt;
}

template <class T>
void take(Component* c, T*& slot) {
    // The first component of a kind wins; later ones of that kind are ignored.
    if (!slot)
        if (auto* t = dynamic_cast<T*>(c)) slot = t;
}
}  // namespace

// Only the settings are copied. Layout results, tracking and the parts cache start afresh, since
// they describe the original's object.
LayoutRect::LayoutRect(const LayoutRect& o)
    : Component(o),
      anchorMin(o.anchorMin),
      anchorMax(o.anchorMax),
      pivot(o.pivot),
      size(o.size),
      offset(o.offset) {}

const WidgetParts& LayoutRect::parts() {
    if (!partsDirty_) return parts_;
    // Emptied first because take() fills only empty slots, so an old pointer would otherwise stay.
    parts_ = {};
    for (const auto& c : object().components()) {
        Component* p = c.get();
        take(p, parts_.canvas);
        take(p, parts_.label);
        take(p, parts_.image);
        take(p, parts_.outline);
        take(p, parts_.group);
        take(p, parts_.button);
        take(p, parts_.slider);
        take(p, parts_.dropdown);
        take(p, parts_.input);
    }
    partsDirty_ = false;
    return parts_;
}

Vec2 LayoutRect::screenPosition() const {
    if (!canvas_) return Vec2(object().position());
    if (canvas_->space == CanvasSpace::screen) return Vec2(object().position());
    const auto view = viewOf(*this);
    // Stays the answer when there is no view.
    Vec2 pixels{0, 0};
    float depth = 0;
    if (view) worldToScreen(object().position(), *view, pixels, depth);
    return pixels;
}

void LayoutRect::setScreenPosition(Vec2 pixels) {
    const bool world = canvas_ && canvas_->space == CanvasSpace::world;
    if (!world) {
        object().setPosition(Vec3(pixels, object().position().z));
        return;
    }
    Vec3 hit;
    // No hit on the widget's plane leaves the object where it is.
    if (screenToPlane(pixels, object().worldMatrix(), true, viewOf(*this), hit)) object().setPosition(hit);
}

bool LayoutRect::screenToLocal(Vec2 pixels, Vec2& local) const {
    const bool world = canvas_ && canvas_->space == CanvasSpace::world;
    Vec3 hit;
    const Mat4& m = object().worldMatrix();
    if (!screenToPlane(pixels, m, world, world ? viewOf(*this) : std::nullopt, hit)) return false;
    // The hit is a world point; the inverse matrix brings it into units measured from the pivot.
    local = Vec2(glm::inverse(m) * Vec4(hit, 1));
    return true;
}

void LayoutRect::onAttach() {
    // The object's place as it arrives is the layout's own: only later moves are read back.
    lastPlaced_ = Vec2(object().localPosition());
    tracking_ = true;
    partsDirty_ = true;
    widgetChanged(*this);
}

void LayoutRect::onDetach() {
    canvas_ = nullptr;
    onScreen_ = false;
    widgetChanged(*this);
}

void LayoutRect::onActivationChanged(bool) {
    widgetChanged(*this);
}
}  // namespace engine::ui
