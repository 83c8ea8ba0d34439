#pragma once
// Turns the autoplay player's decisions into input on the screen: taps on buttons found by
// name, taps on points of the field seen through the main camera, the selection box drag,
// right-clicks and keys.
#include <optional>
#include <string_view>

#include "engine/core/engine.hpp"
#include "game/common/autoplay/input_script.hpp"
#include "game/battle/autoplay/player_strategy.hpp"

namespace game::battle {
class CharacterManager;
class Manager;

class BattleDriver {
  public:
    BattleDriver(engine::Engine& engine, Manager& manager, CharacterManager& deployment, autoplay::InputScript& script)
        : engine_(engine), manager_(manager), deployment_(deployment), script_(script) {}

    // Queues the input of one action; false when it cannot be done from the screen now.
    bool perform(const PlayerAction& action);
    bool pressButton(std::string_view objectName);
    // What the screen shows the player now.
    BattleView view() const;

    int troopsOrdered() const { return troopsOrdered_; }
    int bombsOrdered() const { return bombsOrdered_; }
    int moveOrders() const { return moveOrders_; }

  private:
    std::optional<engine::Vec2> onScreen(const engine::Vec3& world) const;
    std::optional<engine::Vec2> buttonCentre(const engine::SceneObject* object) const;
    bool overInterface(engine::Vec2 screen) const;
    bool placeTroop(const PlayerAction& action);
    bool dropBomb(const PlayerAction& action);
    bool moveSelected(const PlayerAction& action);
    bool moveSelectedByTaps(engine::Vec2 lo, engine::Vec2 hi, engine::Vec2 goal);
    bool touchLayout() const;

    engine::Engine& engine_;
    Manager& manager_;
    CharacterManager& deployment_;
    autoplay::InputScript& script_;
    int troopsOrdered_ = 0, bombsOrdered_ = 0, moveOrders_ = 0;
};
}  // namespace game::battle
