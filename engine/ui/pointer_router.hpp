#pragma once
// Pointer events for widgets, from the input state of the frame.
//
// The mouse and each finger are pointers of their own. Each frame a pointer looks at the
// topmost widget under it that catches the pointer; its events go to the nearest object,
// from that widget up through its parents to its canvas, that carries a behaviour, and every
// started, enabled behaviour on that object hears them:
//   enter / exit  when that object changes (a finger enters when it goes down and exits when
//                 it lifts);
//   press         on a button going down (any mouse button, or a finger);
//   drag          while held, on every frame the pointer moved, to the object pressed, with
//                 the movement since the previous drag event;
//   release       on the button going up, to the object pressed;
//   click         after the release, when the pointer is still over the object pressed.
// The mouse pointer sleeps while fingers touch the screen and wakes when it moves by itself.
#include <array>
#include <vector>

#include "engine/core/input_state.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine::ui {
class UiSystem;

class PointerRouter {
  public:
    void route(UiSystem& ui, const InputState& input);
    void reset();

  private:
    struct Press {
        bool down = false;
        ObjRef handler;
        Vec2 lastDrag{0, 0};
    };
    struct Track {
        int fingerId = PointerEvent::mouse;
        ObjRef hovered;
        std::array<Press, InputState::mouseButtons> presses{};
        bool seen = false;
    };
    struct Edges {
        std::array<bool, InputState::mouseButtons> down{}, held{}, up{};
        bool cancelled = false;
    };
    void routeMouse(UiSystem& ui, const InputState& input);
    void routeTouches(UiSystem& ui, const InputState& input);
    void update(UiSystem& ui, Track& track, Vec2 position, const Edges& edges);
    void leave(Track& track, Vec2 position);
    Track& touchTrack(int fingerId);

    Track mouse_;
    bool mouseAwake_ = false;
    bool mouseKnown_ = false;
    Vec2 lastMouse_{0, 0};
    std::vector<Track> touches_;
};
}  // namespace engine::ui
