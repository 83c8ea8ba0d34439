#pragma once
// What a computer player decides to do next, in either battle; its driver turns the decision
// into taps, drags and keys on the screen.
#include "engine/core/math.hpp"

namespace game::autoplay {
struct PlayerAction {
    enum class Kind { none, placeTroop, dropBomb, moveSelected } kind = Kind::none;
    int troop = 0;                    // placeTroop: the troop index (its button)
    engine::Vec3 point{0, 0, 0};      // where to place, drop or send
    // moveSelected: the screen-independent box of units to select, by world corners.
    engine::Vec3 boxFrom{0, 0, 0}, boxTo{0, 0, 0};
};
}  // namespace game::autoplay
