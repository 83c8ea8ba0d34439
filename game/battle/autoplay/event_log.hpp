#pragma once
// Writes one JSON line per battle event with its game time: a battle's story, to be replayed.
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game::battle {
class EventLog {
public:
    // Listens to the battle's events until destroyed; false from ok() when the file cannot be written.
    EventLog(const std::string& path, const double& gameTime);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool ok() const { return static_cast<bool>(out_); }
    int written() const { return written_; }

    static std::string line(std::string_view event, const nlohmann::json& details, double gameTime);

private:
    std::ofstream out_;
    const double& gameTime_;
    int written_ = 0;
};
}  // namespace game::battle
