#pragma once
// Writes one JSON line per battle event with its game time: a battle's story, to be replayed.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game::autoplay {
class EventLog {
  public:
    explicit EventLog(const std::string& path) : out_(path) {}
    bool ok() const { return static_cast<bool>(out_); }
    void record(std::string_view event, const nlohmann::json& details, double gameTime) {
        out_ << line(event, details, gameTime) << '\n';
    }
    void flush() { out_.flush(); }

    static std::string line(std::string_view event, const nlohmann::json& details, double gameTime);

  private:
    std::ofstream out_;
};
}  // namespace game::autoplay
