/*
 * Builds the line from the time rounded to milliseconds, the event name and the details; a detail
 * named t or event replaces the built-in value.
 */
#include "game/common/autoplay/event_log.hpp"

#include <cmath>

namespace game::autoplay {
std::string EventLog::line(std::string_view event, const nlohmann::json& details, double gameTime) {
    nlohmann::json j = {{"t", std::round(gameTime * 1000.0) / 1000.0}, {"event", event}};
    for (const auto& [key, value] : details.items()) j[key] = value;
    return j.dump();
}
}  // namespace game::autoplay
