#pragma once
// The story of a battle as it happens (battle started, troop placed, unit died ...), for whoever
// listens: the autoplay's event file, tests. With no listener an event costs one branch.
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace game {
class BattleEvents {
  public:
    using Listener = std::function<void(std::string_view event, const nlohmann::json& details)>;
    // One listener at a time; an empty one stops listening.
    static void listen(Listener listener);
    static bool listening();
    static void emit(std::string_view event, const nlohmann::json& details = nlohmann::json::object());
};
}  // namespace game
