#pragma once
// Listens to a battle's events for a computer player: counts what its summary needs and writes
// the event file (one JSON line per event with its game time), for both battles.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/common/autoplay/event_log.hpp"

namespace engine {
class Engine;
}

namespace game::autoplay {
class BattleRecorder {
  public:
    // `eventsFile` empty: nothing is written.
    BattleRecorder(engine::Engine& engine, const std::string& eventsFile);
    ~BattleRecorder();
    BattleRecorder(const BattleRecorder&) = delete;
    BattleRecorder& operator=(const BattleRecorder&) = delete;

    bool fileOk() const { return !log_ || log_->ok(); }
    // Events of that name since the last reset.
    int count(const std::string& event) const;
    // A new battle begins: the counts start again (the file goes on).
    void reset() { counts_.clear(); }
    // Also told of every event, with its details (a player reading the end of its battle).
    using Watcher = std::function<void(std::string_view event, const nlohmann::json& details)>;
    void watch(Watcher watcher) { watcher_ = std::move(watcher); }
    // What was recorded reaches the file now (after each battle, in case the run is cut off).
    void flush() {
        if (log_) log_->flush();
    }

  private:
    engine::Engine& engine_;
    std::unique_ptr<EventLog> log_;
    std::map<std::string, int, std::less<>> counts_;
    Watcher watcher_;
};
}  // namespace game::autoplay
