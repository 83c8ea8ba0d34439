#pragma once
// The online computer player's hands and eyes on the battle screen: it reads what the screen
// shows, and turns each decision into clicks on the troop buttons, taps on the own half of the
// ground, the bomb button and a tap where it falls, or the selection button, a box drag around
// the own units and a right-click where they are sent.
#include <optional>

#include "engine/core/engine.hpp"
#include "game/common/autoplay/input_script.hpp"
#include "game/common/autoplay/player_action.hpp"
#include "game/online/autoplay/online_view.hpp"

namespace game::online {
class CastleMultiplayer;

// What the battle screen shows the player of `ownCastle` now.
OnlineView onlineViewOf(engine::Engine& engine, const CastleMultiplayer& ownCastle);

class OnlineDriver {
  public:
    OnlineDriver(engine::Engine& engine, CastleMultiplayer& ownCastle, autoplay::InputScript& script)
        : engine_(engine), castle_(ownCastle), script_(script) {}

    OnlineView view() const { return onlineViewOf(engine_, castle_); }
    // Queues the input of one action; false when it cannot be done from the screen now.
    bool perform(const autoplay::PlayerAction& action);

    int moveOrders() const { return moveOrders_; }

  private:
    bool placeTroop(const autoplay::PlayerAction& action);
    bool dropBomb(const autoplay::PlayerAction& action);
    bool moveSelected(const autoplay::PlayerAction& action);
    bool press(const engine::SceneObject* button);
    // The point on the screen where the player would tap the ground at `world`.
    std::optional<engine::Vec2> tapPoint(const engine::Vec3& world) const;

    engine::Engine& engine_;
    CastleMultiplayer& castle_;
    autoplay::InputScript& script_;
    int moveOrders_ = 0;
};
}  // namespace game::online
