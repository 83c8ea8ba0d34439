/*
 * Feeds scripts into an InputState and looks at what a game would read in each frame. endFrame
 * closes a frame after its checks, so that typed text, for one, does not carry over into the next.
 */
#include "game/common/autoplay/input_script.hpp"

#include <gtest/gtest.h>

namespace game::autoplay {
namespace {
TEST(InputScript, AClickPressesOneFrameAndReleasesTheNext) {
    InputScript s;
    engine::InputState in;
    s.click({40, 50});
    s.feed(in);
    EXPECT_TRUE(in.mouseDown(0));
    EXPECT_EQ(in.pointer(), engine::Vec2(40, 50));
    in.endFrame();
    s.feed(in);
    EXPECT_TRUE(in.mouseUp(0));
    EXPECT_FALSE(in.mouseHeld(0));
    EXPECT_TRUE(s.idle());
}

TEST(InputScript, ADragHoldsWhileThePointerMovesThenReleasesAtTheEnd) {
    InputScript s;
    engine::InputState in;
    s.drag({0, 0}, {100, 50}, 4, 0);
    s.key(engine::Key::space);
    int frames = 0;
    while (!s.idle()) {
        s.feed(in);
        ++frames;
        // Frame 1 presses, 2 to 5 move, 6 releases, 7 puts the space key down and 8 lets it go.
        if (frames > 1 && frames < 6) {
            EXPECT_TRUE(in.mouseHeld(0)) << frames;
        }
        if (frames == 6) {
            EXPECT_TRUE(in.mouseUp(0));
            EXPECT_EQ(in.pointer(), engine::Vec2(100, 50));
        }
        if (frames == 7) {
            EXPECT_TRUE(in.keyPressed(engine::Key::space));
        }
        in.endFrame();
    }
    EXPECT_EQ(frames, 8);
    EXPECT_FALSE(in.keyHeld(engine::Key::space));
}

TEST(InputScript, TypedTextComesInOneFrameAndOnlyThere) {
    InputScript s;
    engine::InputState in;
    // The empty frame ahead of the text shows that typing waits its turn in the queue.
    s.wait(1);
    s.type("Computer");
    s.feed(in);
    EXPECT_EQ(in.text(), "");
    in.endFrame();
    s.feed(in);
    EXPECT_EQ(in.text(), "Computer");
    in.endFrame();
    EXPECT_EQ(in.text(), "");
    EXPECT_TRUE(s.idle());
}
}  // namespace
}  // namespace game::autoplay
