#pragma once
// The layout rectangle of an interface widget: where it sits inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 its lower-left, 1,1 its upper-right);
// the widget spans from the anchorMin point to the anchorMax point plus `size`, and its pivot
// lies `offset` away from the anchors' reference point (the anchors' span at the pivot's
// fraction). With both anchors equal, `size` is simply the widget's size.
//
// The object's transform follows the layout: its local position is the pivot in the parent's
// units, so on a screen canvas the world position of a widget is its pivot in pixels. Moving
// the object by code (setPosition, setParent keeping the world transform) moves the widget:
// the next layout reads the new place back into `offset`.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/widget_parts.hpp"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class LayoutPass;
class LayoutRect;
void placeInParent(SceneObject& object, LayoutRect& rect, const Rect& parentLocal);

class LayoutRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 offset{0, 0};

    LayoutRect() = default;
    LayoutRect(const LayoutRect& other);

    void setAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
    // Gives the rectangle this size in its canvas's units, whatever its anchors.
    void setSizeOnCanvas(Vec2 wanted) { size = wanted - (anchorMax - anchorMin) * parentSize_; }

    // Results of the latest layout.
    // The rectangle in the object's own units, relative to its pivot.
    const Rect& localRect() const { return local_; }
    Vec2 sizeOnCanvas() const { return local_.size; }
    // Its bounds on the screen, in pixels from the bottom-left.
    const Rect& screenRect() const { return screen_; }
    // Laid out and in front of the camera in the latest layout.
    bool onScreen() const { return onScreen_; }
    Canvas* canvas() const { return canvas_; }

    // The pivot on the screen, and a move of the widget that puts the pivot at a screen point
    // (takes effect at the next layout).
    Vec2 screenPosition() const;
    void setScreenPosition(Vec2 pixels);
    // A screen point in the object's own units (relative to its pivot); false when the
    // widget's plane cannot be reached from that point.
    bool screenToLocal(Vec2 pixels, Vec2& local) const;

    const WidgetParts& parts();
    void partsChanged() { partsDirty_ = true; }

    void onAttach() override;
    void onDetach() override;
    void onActivationChanged(bool active) override;

  private:
    friend class LayoutPass;
    friend void placeInParent(SceneObject& object, LayoutRect& rect, const Rect& parentLocal);
    Rect local_;
    Rect screen_;
    Vec2 parentSize_{0, 0};
    Vec2 lastPlaced_{0, 0};
    bool tracking_ = false;
    bool onScreen_ = false;
    bool partsDirty_ = true;
    Canvas* canvas_ = nullptr;
    WidgetParts parts_;
};
}  // namespace engine::ui
