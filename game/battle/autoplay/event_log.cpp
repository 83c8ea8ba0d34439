/*
 * Writes each battle event to a file as one JSON line stamped with the game time, read through a
 * reference that must outlive the log.
 */
#include "game/battle/autoplay/event_log.hpp"

#include <cmath>

#include "game/battle/battle_events.hpp"

namespace game::battle {
EventLog::EventLog(const std::string& path, const double& gameTime) : out_(path), gameTime_(gameTime) {
    if (!out_) return;
    BattleEvents::listen([this](std::string_view event, const nlohmann::json& details) {
        out_ << line(event, details, gameTime_) << '\n';
        ++written_;
    });
}

EventLog::~EventLog() {
    // The listener holds this, so it is taken off before the stream goes.
    BattleEvents::listen({});
    out_.flush();
}

std::string EventLog::line(std::string_view event, const nlohmann::json& details, double gameTime) {
    nlohmann::json j = {{"t", std::round(gameTime * 1000.0) / 1000.0}, {"event", event}};
    for (const auto& [key, value] : details.items()) j[key] = value;
    return j.dump();
}
}  // namespace game::battle
