#pragma once
// SDL's key codes in the engine's key names.
#include <SDL2/SDL_keycode.h>

#include "engine/core/input_state.hpp"

namespace desktop {
// Key::none for keys the game does not read.
engine::Key keyFromSdl(SDL_Keycode code);
}  // namespace desktop
