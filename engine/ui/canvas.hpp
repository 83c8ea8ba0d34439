#pragma once
// A canvas: the root of a tree of widgets and the layer they are drawn in.
//
// A screen canvas covers the screen. Its units are pixels divided by its scale factor, which
// follows the screen from a reference resolution: the width's ratio, the height's ratio, or
// a blend of the two (geometric, by `matchWidthOrHeight`: 0 width, 1 height).
// A world canvas stands in the scene with its object's world transform; its size is the `size`
// of the layout rectangle on its object, and it reaches the screen through the camera's view
// (UiSystem::setViewSource). One that `facesCamera` (a unit's health bar) is turned to the
// camera's rotation by each layout, after everything of the frame has moved: the interface
// draws each widget as the box round its corners on the screen, so a bar turned even a little
// away from the picture's plane (its unit turned while walking) comes out as a taller box.
//
// Draw order: world canvases behind screen canvases, then by `sortOrder`, then in the order
// they joined the scene; inside a canvas, a parent before its children and later siblings on
// top. A canvas inside another canvas is a layer of its own.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/widget_parts.hpp"

namespace engine::ui {
class LayoutPass;
class UiSystem;

enum class CanvasSpace { screen = 0, world = 1 };

class Canvas : public Component {
  public:
    CanvasSpace space = CanvasSpace::screen;
    int sortOrder = 0;
    bool scaleWithScreen = true;  // false: one canvas unit is one pixel
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    bool receivesPointer = true;  // false: its widgets never catch the pointer
    bool facesCamera = false;     // a world canvas turned to lie flat in the camera's picture

    Canvas() = default;
    Canvas(const Canvas& other);

    // The scale factor of a screen canvas for a screen size.
    static float scaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

    // From the latest layout: pixels per canvas unit along x and y (for a world canvas, as
    // its rectangle appears on the screen).
    Vec2 pixelsPerUnit() const { return pixelsPerUnit_; }
    float scaleFactor() const { return pixelsPerUnit_.x; }
    // Vectors (sizes, movements) between screen pixels and the canvas's own units.
    Vec2 toCanvasUnits(Vec2 screenVector) const;
    Vec2 toScreenUnits(Vec2 canvasVector) const { return canvasVector * pixelsPerUnit_; }

    std::uint64_t joinOrder() const { return joinOrder_; }

    void onAttach() override;
    void onDetach() override;
    void onActivationChanged(bool active) override;

  private:
    friend class LayoutPass;
    friend class UiSystem;
    Vec2 pixelsPerUnit_{1, 1};
    std::uint64_t joinOrder_ = 0;
};
}  // namespace engine::ui
