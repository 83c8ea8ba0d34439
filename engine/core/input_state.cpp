/*
 * Turns raw device calls into per-frame input. Held flags last across frames, while edge flags,
 * scroll, text and touch deltas build up until endFrame() resets them, so readers have to look
 * before that call. A touch lives in one list from its down to the endFrame() after its up or
 * cancel.
 */
#include "engine/core/input_state.hpp"

#include <algorithm>

namespace engine {
namespace {
constexpr const char* names[] = {
    "None", "Escape", "Enter", "Space", "Backspace", "Tab", "Delete", "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(names) == static_cast<std::size_t>(Key::count));
}  // namespace

const char* keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(names) ? names[i] : "None";
}

bool keyFromName(std::string_view name, Key& out) {
    // Exact, case-sensitive match; on failure the caller's value is left untouched.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (name == names[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

void InputState::pressMouse(int button) {
    if (!valid(button)) return;
    // Only a change from not held makes an edge, so repeated presses add none. A press and release
    // within one frame leave both edges set and held false.
    if (!held_[button]) down_[button] = true;
    held_[button] = true;
}

void InputState::releaseMouse(int button) {
    if (!valid(button)) return;
    if (held_[button]) up_[button] = true;
    held_[button] = false;
}

void InputState::pressKey(Key key) {
    if (!keyHeld_[index(key)]) keyPressed_[index(key)] = true;
    keyHeld_[index(key)] = true;
}

void InputState::releaseKey(Key key) {
    if (keyHeld_[index(key)]) keyReleased_[index(key)] = true;
    keyHeld_[index(key)] = false;
}

Touch* InputState::findTouch(int fingerId) {
    // Finished touches stay listed until endFrame(); skipping them lets a reused finger id start a
    // new touch in the same frame.
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::ended && t.phase != TouchPhase::cancelled) return &t;
    return nullptr;
}

void InputState::touchDown(int fingerId, Vec2 position) {
    if (findTouch(fingerId)) {  // a repeated down is a move
        touchMove(fingerId, position);
        return;
    }
    touches_.push_back({fingerId, position, {0, 0}, TouchPhase::began});
}

void InputState::touchMove(int fingerId, Vec2 position) {
    Touch* t = findTouch(fingerId);
    if (!t) return;
    // Moves within a frame add up: x going 10, 13, 18 gives a delta of 8.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that began this frame stays began, so readers don't miss its start.
    if (t->phase != TouchPhase::began) t->phase = TouchPhase::moved;
}

void InputState::touchUp(int fingerId, Vec2 position, bool cancelled) {
    Touch* t = findTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = cancelled ? TouchPhase::cancelled : TouchPhase::ended;
}

void InputState::endFrame() {
    down_.fill(false);
    up_.fill(false);
    keyPressed_.fill(false);
    keyReleased_.fill(false);
    scroll_ = {0, 0};
    text_.clear();
    // Must run before the loop below, which would turn finished touches stationary and keep them
    // forever.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::stationary;
        t.deltaPosition = {0, 0};
    }
}

// Held buttons and keys are dropped without release edges.
void InputState::clear() {
    *this = InputState();
}
}  // namespace engine
