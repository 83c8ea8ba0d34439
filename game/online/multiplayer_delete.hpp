#pragma once
// A timed removal for short-lived objects created over the room (spawn, death and bomb effects):
// after `lifetime` seconds the master client removes the object on every peer.
#include "engine/core/engine.hpp"

namespace game::online {
class MultiplayerDelete : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    float lifetime = 0;  // seconds

    void onFirstActive() override;

  private:
    engine::Routine removeLater();
};
}  // namespace game::online
