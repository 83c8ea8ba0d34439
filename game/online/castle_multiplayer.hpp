#pragma once
// The online castle's controller, as far as the room's life needs it: which castle is this
// peer's own (LocalCastle), the master flag, survival across the waiting and battle scenes, the
// set-up called by the start signal, and the end-of-battle flag. The battle itself (gold, troops,
// castle parts, strengths, the result) joins this class with the online battle.
#include "engine/core/engine.hpp"
#include "game/online/message_set.hpp"

namespace game::online {
class CastleMultiplayer : public engine::Behaviour, public wire::SideTags {
  public:
    static engine::ObjRef LocalCastle;  // this peer's own castle object

    bool master = false;       // this peer is the master client (fixed at creation)
    bool battleEnded = false;  // the battle is over; the result stays on screen

    static void describe(engine::Registry& registry);

    void onCreate() override;
    void tick() override;
    // Called on both castles on both peers by the start signal.
    void Initialize();
    bool initialized() const { return initialized_; }

  private:
    void joinStartedBattle();
    bool initialized_ = false;
};
}  // namespace game::online
