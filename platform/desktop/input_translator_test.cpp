// SDL events as the engine's input state sees them; made by hand, no display needed.
#include "platform/desktop/input_translator.hpp"

#include <gtest/gtest.h>

namespace {
using engine::InputState;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

// `which` names the source mouse; passing SDL_TOUCH_MOUSEID makes the event look like one SDL
// derived from a touch.
SDL_Event mouseButton(bool down, std::uint8_t button, int x, int y, std::uint32_t which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, std::uint32_t which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event key(bool down, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// x and y are fractions of the window measured from its top-left corner, as SDL delivers them, not
// pixels.
SDL_Event finger(std::uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Window and drawable are both 800 by 600, so the scale is 1 and only the flip of y changes mouse
// positions unless a test sets another geometry.
class Translator : public ::testing::Test {
  protected:
    void SetUp() override { translator.setGeometry(800, 600, 800, 600); }
    void send(const SDL_Event& e) { translator.handle(e, input); }
    // The input state's frame is closed before beginFrame delivers held-back lifts, so those lifts
    // belong to the new frame. The other way round, a quick tap's end would fall into the frame
    // being closed.
    void nextFrame() {
        input.endFrame();
        translator.beginFrame(input);
    }
    desktop::InputTranslator translator;
    InputState input;
};

TEST_F(Translator, MousePositionsArePixelsFromTheBottomLeftOfTheDrawable) {
    send(mouseMotion(0, 0));
    EXPECT_EQ(input.pointer(), Vec2(0, 600));
    send(mouseMotion(200, 450));
    EXPECT_EQ(input.pointer(), Vec2(200, 150));
    // A high-density screen: the drawable has twice the window's units.
    translator.setGeometry(800, 600, 1600, 1200);
    // The same event now gives x = 200 * 2 = 400 and y = 1200 - 450 * 2 = 300.
    send(mouseMotion(200, 450));
    EXPECT_EQ(input.pointer(), Vec2(400, 300));
}

TEST_F(Translator, MouseButtonsMapToLeftRightMiddle) {
    const struct {
        std::uint8_t sdl;
        int engine;
    } cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
    for (const auto& c : cases) {
        // y = 590 from the top of a 600 pixel window is 10 from the bottom, hence the pointer at
        // (10, 10).
        send(mouseButton(true, c.sdl, 10, 590));
        EXPECT_TRUE(input.mouseDown(c.engine)) << int(c.sdl);
        EXPECT_EQ(input.pointer(), Vec2(10, 10)) << "a press also places the pointer";
        nextFrame();
        // The press counts as new only in its own frame, so held is what is checked one frame
        // later.
        EXPECT_TRUE(input.mouseHeld(c.engine));
        send(mouseButton(false, c.sdl, 10, 590));
        EXPECT_TRUE(input.mouseUp(c.engine));
        EXPECT_FALSE(input.mouseHeld(c.engine));
        nextFrame();
    }
}

TEST_F(Translator, EscapeIsTheBackKeyAndRepeatsAreNotNewPresses) {
    send(key(true, SDLK_ESCAPE));
    EXPECT_TRUE(input.keyPressed(engine::backKey));
    nextFrame();
    // The repeat is sent in a later frame, where the first press no longer shows as pressed; a
    // translator that forwarded repeats would fail the next check.
    send(key(true, SDLK_ESCAPE, true));
    EXPECT_FALSE(input.keyPressed(engine::backKey));
    EXPECT_TRUE(input.keyHeld(engine::backKey));
    send(key(false, SDLK_ESCAPE));
    EXPECT_TRUE(input.keyReleased(engine::backKey));
}

// Besides plain letters and digits, the table covers keys that share an engine key: keypad 3
// arrives as num3, and the system's back key arrives as escape, the same key a desktop keyboard
// sends.
TEST_F(Translator, KeysTheGameReads) {
    const struct {
        SDL_Keycode sdl;
        Key engine;
    } cases[] = {{SDLK_a, Key::a},
                 {SDLK_z, Key::z},
                 {SDLK_0, Key::num0},
                 {SDLK_9, Key::num9},
                 {SDLK_KP_3, Key::num3},
                 {SDLK_F12, Key::f12},
                 {SDLK_RETURN, Key::enter},
                 {SDLK_BACKSPACE, Key::backspace},
                 {SDLK_LSHIFT, Key::leftShift},
                 {SDLK_AC_BACK, Key::escape},
                 {SDLK_UP, Key::up}};
    for (const auto& c : cases) {
        send(key(true, c.sdl));
        EXPECT_TRUE(input.keyPressed(c.engine)) << engine::keyName(c.engine);
        // Each key is released and the frame ended before the next one, so no press carries over
        // between cases.
        send(key(false, c.sdl));
        nextFrame();
    }
}

// Two events in one frame must append rather than replace, and the two-byte UTF-8 "é" must come
// through whole.
TEST_F(Translator, TypedTextReachesInputFields) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "Ké");
    send(e);
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "ep");
    send(e);
    EXPECT_EQ(input.text(), "Kéep");
}

TEST_F(Translator, FingersTakeTheLowestFreeNumbers) {
    send(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f));
    send(finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    // 0.25 of 800 is 200, and (1 - 0.5) of 600 is 300.
    EXPECT_EQ(input.touch(0).position, Vec2(200, 300));
    EXPECT_EQ(input.touch(1).fingerId, 1);
    nextFrame();
    // This finger went down in an earlier frame, so its lift is immediate, and the following
    // nextFrame removes the ended touch from the list.
    send(finger(SDL_FINGERUP, 1001, 0.25f, 0.5f));
    nextFrame();
    send(finger(SDL_FINGERDOWN, 1003, 0.0f, 1.0f));
    ASSERT_EQ(input.touchCount(), 2);
    // Order in the list and finger number are separate: finger 1002 keeps number 1 but is now at
    // index 0, while the newcomer comes after it with number 0.
    EXPECT_EQ(input.touch(1).fingerId, 0) << "finger 0 was free again";
    EXPECT_EQ(input.touch(1).position, Vec2(0, 0));
    send(finger(SDL_FINGERMOTION, 1002, 0.75f, 0.5f));
    EXPECT_EQ(input.touch(0).phase, TouchPhase::moved);
    // The finger moves from 0.5 to 0.75 of 800 pixels, from 400 to 600, so the delta is 200.
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(200, 0));
}

TEST_F(Translator, AQuickTapBeginsInOneFrameAndEndsInTheNext) {
    send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    send(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    ASSERT_EQ(input.touchCount(), 1);
    // The lift has been received but is queued, and the position update sent in its place leaves
    // the phase at began.
    EXPECT_EQ(input.touch(0).phase, TouchPhase::began);
    nextFrame();
    ASSERT_EQ(input.touchCount(), 1);
    // No event was sent in this frame; the end comes from beginFrame delivering the queued lift.
    EXPECT_EQ(input.touch(0).phase, TouchPhase::ended);
    nextFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(Translator, WithTouchOnTheMouseIsFingerZeroAndStillTheMouse) {
    translator.setMouseActsAsFinger(true);
    send(mouseButton(true, SDL_BUTTON_LEFT, 100, 500));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::began);
    EXPECT_TRUE(input.mouseDown(0));
    nextFrame();
    send(mouseMotion(150, 500));
    EXPECT_EQ(input.touch(0).phase, TouchPhase::moved);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(50, 0));
    send(mouseButton(false, SDL_BUTTON_LEFT, 150, 500));
    // The press was a frame earlier, so this lift is not held back and shows in the same frame.
    EXPECT_EQ(input.touch(0).phase, TouchPhase::ended);
    nextFrame();
    send(mouseButton(true, SDL_BUTTON_RIGHT, 100, 500));
    EXPECT_EQ(input.touchCount(), 0) << "only the left button touches";
}

// A touch screen yields both a finger event and a mouse event for one tap. With the mouse acting
// as a finger, the mouse event must still click but must not add a second touch.
TEST_F(Translator, MouseEventsMadeFromTouchesAreNotASecondFinger) {
    translator.setMouseActsAsFinger(true);
    send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    send(mouseButton(true, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_TRUE(input.mouseDown(0)) << "a touch screen's tap still clicks";
}

// Calls handle directly, since send discards the outcome. Quitting the application and closing the
// window give the same result, so the front end has one case to deal with.
TEST_F(Translator, WindowEventsTellTheFrontEnd) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(translator.handle(quit, input), desktop::EventOutcome::closeRequested);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_EQ(translator.handle(resized, input), desktop::EventOutcome::resized);
    resized.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(translator.handle(resized, input), desktop::EventOutcome::closeRequested);
}
}  // namespace
