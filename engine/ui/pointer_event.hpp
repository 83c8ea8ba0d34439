#pragma once
// What a behaviour hears about the pointer (mouse or one finger) over an interface widget.
#include "engine/core/math.hpp"
#include "engine/core/object_ref.hpp"

namespace engine {
struct PointerEvent {
    // The finger id of the mouse pointer.
    static constexpr int mouse = -1;

    Vec2 position{0, 0};  // pixels from the bottom-left
    Vec2 delta{0, 0};     // drag events: movement since the previous drag event; zero otherwise
    int button = 0;       // 0 left (and every touch), 1 right, 2 middle
    int fingerId = mouse;
    ObjRef pressed;  // the object this pointer's press went to (empty when it pressed nothing)
    ObjRef over;     // the topmost widget under the pointer (empty over the field)
};
}  // namespace engine
