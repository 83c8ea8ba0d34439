/*
 * Hooks a callback into the battle events that counts each one, logs it if a file was named, and
 * passes it to the watcher.
 */
#include "game/common/autoplay/battle_recorder.hpp"

#include "engine/core/engine.hpp"
#include "game/common/battle_events.hpp"

namespace game::autoplay {
BattleRecorder::BattleRecorder(engine::Engine& engine, const std::string& eventsFile) : engine_(engine) {
    if (!eventsFile.empty()) log_ = std::make_unique<EventLog>(eventsFile);
    BattleEvents::listen([this](std::string_view event, const nlohmann::json& details) {
        const auto it = counts_.find(event);
        if (it == counts_.end())
            counts_.emplace(std::string(event), 1);
        else
            ++it->second;
        if (log_) log_->record(event, details, engine_.time().time);
        // Called last, so a watcher asking for count() finds this event included.
        if (watcher_) watcher_(event, details);
    });
}

BattleRecorder::~BattleRecorder() {
    // The callback holds this, so it is taken out before the members go.
    BattleEvents::listen({});
    if (log_) log_->flush();
}

int BattleRecorder::count(const std::string& event) const {
    const auto it = counts_.find(event);
    return it == counts_.end() ? 0 : it->second;
}
}  // namespace game::autoplay
