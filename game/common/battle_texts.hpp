#pragma once
// Numbers as the battle screens show them.
#include <string>

namespace game {
// Minutes and seconds, each two digits at least, whole seconds: 65.3 → "01:05", 754 → "12:34".
std::string durationText(float seconds);
// A strength as a whole number, cut toward zero: 99.9 → "99".
std::string strengthText(float strength);
// The shortest decimal form that reads back as the same value: 25 → "25", 12.5 → "12.5".
std::string shortestDecimal(float value);
}  // namespace game
