/*
 * Queues input as whole frames and plays them back. The methods append to the end and feed takes
 * one frame from the front per call, so actions run one after another in the order they were
 * added. In a frame, -1, Key::none and an empty text mean nothing to do.
 */
#include "game/common/autoplay/input_script.hpp"

namespace game::autoplay {
void InputScript::click(engine::Vec2 at, int button) {
    frames_.push_back({true, at, button, -1, engine::Key::none, engine::Key::none, {}});
    frames_.push_back({true, at, -1, button, engine::Key::none, engine::Key::none, {}});
}

// Queues frames + 2 entries; with frames = 4, a drag from (0, 0) to (100, 50) first moves to (25,
// 12.5). With 0 the loop is skipped, and its division with it.
void InputScript::drag(engine::Vec2 from, engine::Vec2 to, int frames, int button) {
    frames_.push_back({true, from, button, -1, engine::Key::none, engine::Key::none, {}});
    for (int i = 1; i <= frames; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        frames_.push_back({true, from + (to - from) * f, -1, -1, engine::Key::none, engine::Key::none, {}});
    }
    frames_.push_back({true, to, -1, button, engine::Key::none, engine::Key::none, {}});
}

void InputScript::key(engine::Key k) {
    frames_.push_back({false, {0, 0}, -1, -1, k, engine::Key::none, {}});
    frames_.push_back({false, {0, 0}, -1, -1, engine::Key::none, k, {}});
}

void InputScript::type(std::string text) {
    Frame f;
    f.text = std::move(text);
    frames_.push_back(std::move(f));
}

void InputScript::wait(int frames) {
    // A default Frame leaves pointer, buttons and keys as they are.
    for (int i = 0; i < frames; ++i) frames_.push_back({});
}

void InputScript::feed(engine::InputState& input) {
    if (frames_.empty()) return;
    const Frame f = std::move(frames_.front());
    frames_.pop_front();
    // The pointer goes first, so that a press in this frame lands at its new place.
    if (f.movePointer) input.setPointer(f.pointer);
    if (f.press >= 0) input.pressMouse(f.press);
    if (f.release >= 0) input.releaseMouse(f.release);
    if (f.keyDown != engine::Key::none) input.pressKey(f.keyDown);
    if (f.keyUp != engine::Key::none) input.releaseKey(f.keyUp);
    if (!f.text.empty()) input.addText(f.text);
}
}  // namespace game::autoplay
