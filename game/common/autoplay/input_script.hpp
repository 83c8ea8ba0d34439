#pragma once
// Player input laid out frame by frame (move the pointer, press, hold, release, keys), fed to
// the engine's input state one frame at a time, the way a device would.
#include <deque>
#include <string>

#include "engine/core/input_state.hpp"

namespace game::autoplay {
class InputScript {
  public:
    // A click: pointer there, press one frame, release the next.
    void click(engine::Vec2 at, int button = 0);
    // Press at `from`, move over `frames` frames to `to`, release there.
    void drag(engine::Vec2 from, engine::Vec2 to, int frames = 6, int button = 0);
    void key(engine::Key key);
    // Text typed in one frame, as a keyboard gives it to the field that has the focus.
    void type(std::string text);
    // Nothing for a number of frames (lets the game react between steps).
    void wait(int frames);

    bool idle() const { return frames_.empty(); }
    // Writes this frame's part into the input state; call once before each engine step.
    void feed(engine::InputState& input);

  private:
    struct Frame {
        bool movePointer = false;
        engine::Vec2 pointer{0, 0};
        int press = -1, release = -1;
        engine::Key keyDown = engine::Key::none, keyUp = engine::Key::none;
        std::string text;
    };
    std::deque<Frame> frames_;
};
}  // namespace game::autoplay
