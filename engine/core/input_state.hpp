#pragma once
// The input state of one frame: mouse, touches and keys. Devices, tests and bots write it
// the same way; behaviours read it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
enum class Key : std::int32_t {
    none = 0,
    escape, enter, space, backspace, tab, del,
    left, right, up, down,
    leftShift, rightShift, leftCtrl, rightCtrl, leftAlt, rightAlt,
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    num0, num1, num2, num3, num4, num5, num6, num7, num8, num9,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    count
};
// The back key of phones is read as Escape.
inline constexpr Key backKey = Key::escape;
const char* keyName(Key key);
// Accepts the names keyName gives ("Escape", "A", "Alpha1" style is not used: "0".."9").
bool keyFromName(std::string_view name, Key& out);

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};  // pixels from the bottom-left
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::began;
};

class InputState {
public:
    static constexpr int mouseButtons = 3;

    // Mouse (button 0 left, 1 right, 2 middle)
    bool mouseDown(int button) const { return valid(button) && down_[button]; }
    bool mouseHeld(int button) const { return valid(button) && held_[button]; }
    bool mouseUp(int button) const { return valid(button) && up_[button]; }
    Vec2 pointer() const { return pointer_; }
    Vec2 scroll() const { return scroll_; }

    // Touches, in the order the fingers went down
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // Keys
    bool keyHeld(Key key) const { return keyHeld_[index(key)]; }
    bool keyPressed(Key key) const { return keyPressed_[index(key)]; }
    bool keyReleased(Key key) const { return keyReleased_[index(key)]; }
    // Text typed this frame (UTF-8), for input fields.
    const std::string& text() const { return text_; }

    // Writers: devices and tests.
    void setPointer(Vec2 pixelsFromBottomLeft) { pointer_ = pixelsFromBottomLeft; }
    void pressMouse(int button);
    void releaseMouse(int button);
    void addScroll(Vec2 delta) { scroll_ += delta; }
    void pressKey(Key key);
    void releaseKey(Key key);
    void addText(std::string_view utf8) { text_ += utf8; }
    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId, Vec2 position, bool cancelled = false);

    // Called by the engine after each frame: clears this-frame edges, drops ended touches and
    // marks still fingers stationary.
    void endFrame();
    void clear();

private:
    static bool valid(int b) { return b >= 0 && b < mouseButtons; }
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    Touch* findTouch(int fingerId);

    std::array<bool, mouseButtons> down_{}, held_{}, up_{};
    Vec2 pointer_{0, 0};
    Vec2 scroll_{0, 0};
    std::vector<Touch> touches_;
    static constexpr std::size_t keyCount = static_cast<std::size_t>(Key::count);
    std::array<bool, keyCount> keyHeld_{}, keyPressed_{}, keyReleased_{};
    std::string text_;
};
}  // namespace engine
