#pragma once
// The shipped content with a test's tuning of the online castle, for battles of half a minute
// between computer players: gold for one wave at the start and none after, no bomb, and a castle
// that falls with its gate (the gate's strength is 2, the other parts' 0). Everything else is the
// shipped files, linked.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/testing/temp_assets.hpp"

namespace online_testing {
class ShortBattleContent {
  public:
    explicit ShortBattleContent(const std::string& shipped) {
        namespace fs = std::filesystem;
        const fs::path to = folder_.dir();
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "templates") fs::create_directory_symlink(entry.path(), to / entry.path().filename());
        fs::create_directory(to / "templates");
        for (const auto& entry : fs::directory_iterator(fs::path(shipped) / "templates"))
            if (entry.path().filename() != "Online castle.json")
                fs::create_symlink(entry.path(), to / "templates" / entry.path().filename());
        nlohmann::json castle = nlohmann::json::parse(std::ifstream(fs::path(shipped) / "templates/Online castle.json"));
        tune(castle);
        std::ofstream(to / "templates/Online castle.json") << castle.dump();
    }
    std::string dir() const { return folder_.dir(); }

  private:
    static void tune(nlohmann::json& object) {
        if (object.contains("components"))
            for (nlohmann::json& c : object["components"])
                if (c.value("type", "") == "CastleMultiplayer") {
                    for (std::size_t i = 0; i < c["castleParts"].size(); ++i)
                        c["castleParts"][i]["strength"] = i == 0 ? 2 : 0;
                    c["goldAmount"] = 800;
                    c["maxGold"] = 1000;
                    c["goldDelay"] = 100000;
                    c["bombLoadingSpeed"] = 0;
                }
        if (object.contains("children"))
            for (nlohmann::json& child : object["children"]) tune(child);
    }
    engine::testing::TempAssets folder_;
};
}  // namespace online_testing
