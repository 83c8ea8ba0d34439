/*
 * Reads a level number strictly, so that each accepted number has exactly one spelling.
 */
#include "game/common/level_number.hpp"

namespace game {
std::optional<int> parseStoredLevel(std::string_view text) {
    constexpr std::size_t mostDigits = 9;  // every such number fits an int
    if (text.empty() || text.size() > mostDigits) return std::nullopt;
    // "0" alone passes, while "07" would be a second spelling of 7.
    if (text.size() > 1 && text.front() == '0') return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace game
