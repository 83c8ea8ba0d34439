#pragma once
// The primary pointer: the left mouse button, or the first finger on a touch screen (a finger
// acts as the left button, as phones do).
#include "engine/core/input_state.hpp"

namespace game {
inline bool primaryDown(const engine::InputState& in) {
    if (in.mouseDown(0)) return true;
    for (const engine::Touch& t : in.touches())
        if (t.phase == engine::TouchPhase::began) return true;
    return false;
}

inline bool primaryUp(const engine::InputState& in) {
    if (in.mouseUp(0)) return true;
    for (const engine::Touch& t : in.touches())
        if (t.phase == engine::TouchPhase::ended || t.phase == engine::TouchPhase::cancelled) return true;
    return false;
}

inline bool primaryHeld(const engine::InputState& in) {
    return in.mouseHeld(0) || in.touchCount() > 0;
}

inline engine::Vec2 primaryPosition(const engine::InputState& in) {
    return in.touchCount() > 0 ? in.touch(0).position : in.pointer();
}
}  // namespace game
