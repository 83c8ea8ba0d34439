/*
 * Translates SDL key codes to engine keys. Letters, digits and function keys are converted by
 * their distance from the first key of their run, the rest one by one in a switch, and an unlisted
 * code gives Key::none.
 */
#include "platform/desktop/key_map.hpp"

namespace desktop {
namespace {
// Correct only while the engine's enumerators are consecutive and in SDL's order for a to z, num0
// to num9 and f1 to f12.
engine::Key offset(engine::Key first, int by) {
    return static_cast<engine::Key>(static_cast<int>(first) + by);
}
}  // namespace

engine::Key keyFromSdl(SDL_Keycode code) {
    using engine::Key;
    if (code >= SDLK_a && code <= SDLK_z) return offset(Key::a, code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return offset(Key::num0, code - SDLK_0);
    // Keypad digits share the main row's keys: SDLK_KP_3 is 2 past SDLK_KP_1 and gives num3. SDL
    // places keypad 0 after 9, so it has its own case below.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return offset(Key::num1, code - SDLK_KP_1);
    if (code >= SDLK_F1 && code <= SDLK_F12) return offset(Key::f1, code - SDLK_F1);
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::enter;
        case SDLK_KP_0:
            return Key::num0;
        case SDLK_SPACE:
            return Key::space;
        case SDLK_BACKSPACE:
            return Key::backspace;
        case SDLK_TAB:
            return Key::tab;
        case SDLK_DELETE:
            return Key::del;
        case SDLK_LEFT:
            return Key::left;
        case SDLK_RIGHT:
            return Key::right;
        case SDLK_UP:
            return Key::up;
        case SDLK_DOWN:
            return Key::down;
        case SDLK_LSHIFT:
            return Key::leftShift;
        case SDLK_RSHIFT:
            return Key::rightShift;
        case SDLK_LCTRL:
            return Key::leftCtrl;
        case SDLK_RCTRL:
            return Key::rightCtrl;
        case SDLK_LALT:
            return Key::leftAlt;
        case SDLK_RALT:
            return Key::rightAlt;
        default:
            return Key::none;
    }
}
}  // namespace desktop
