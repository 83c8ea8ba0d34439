/*
 * Passes battle events to a single listener held in one static, which each call reads or replaces.
 */
#include "game/common/battle_events.hpp"

namespace game {
namespace {
// Built on first use, so no initialization order has to be kept.
BattleEvents::Listener& current() {
    static BattleEvents::Listener listener;
    return listener;
}
}  // namespace

void BattleEvents::listen(Listener listener) {
    current() = std::move(listener);
}
bool BattleEvents::listening() {
    return static_cast<bool>(current());
}

void BattleEvents::emit(std::string_view event, const nlohmann::json& details) {
    if (current()) current()(event, details);
}
}  // namespace game
