#pragma once
// An archer's bow, in time with its animation: the arrow is loosed as a cycle passes 0.95 while
// attacking, held in the hand during the draw, and the bow rests half a second after each shot.
#include <cmath>

namespace game {
inline constexpr float bowRestSeconds = 0.5f;

struct BowStep {
    bool loose = false;          // start a shot now
    bool showHeldArrow = false;  // the arrow on the bow is visible
};

// `normalizedTime` of the animation controller's current state (whole cycles and the fraction).
inline BowStep bowStep(float normalizedTime, bool attacking, bool shooting) {
    const float phase = std::fmod(normalizedTime, 1.0f);
    return {phase >= 0.95f && attacking && !shooting, phase > 0.25f && phase < 0.95f};
}
}  // namespace game
