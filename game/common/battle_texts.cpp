/*
 * Formats battle numbers as text, cutting fractions where whole numbers are shown.
 */
#include "game/common/battle_texts.hpp"

#include <fmt/format.h>

#include <cmath>

namespace game {
std::string durationText(float seconds) {
    const int minutes = static_cast<int>(seconds / 60);
    // For 754 the minutes are cut from 12.57 to 12, and the remainder is 34.
    const int rest = static_cast<int>(std::fmod(seconds, 60.0f));
    return fmt::format("{:02}:{:02}", minutes, rest);
}

std::string strengthText(float strength) {
    return std::to_string(static_cast<long long>(std::trunc(strength)));
}

std::string shortestDecimal(float value) {
    return fmt::format("{}", value);
}
}  // namespace game
