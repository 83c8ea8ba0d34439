#pragma once
// The battle scene's start and end: send rates, the start signal from the master client, the
// start banner with both nicknames, and going back to the online menu when the room is left
// before the battle is over. Its object carries a scene room view, on which "StartGame" travels.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"
#include "rooms/client/room_listener.hpp"

namespace game::online {
class InitializeGame : public engine::Behaviour, public rooms::RoomListener {
  public:
    static void describe(engine::Registry& registry);

    std::string menuScene;   // the online menu
    engine::ObjRef startUI;  // the start banner, with an animation controller
    std::vector<engine::Ref<engine::ui::Label>> localPlayerName;  // this player's nickname
    std::vector<engine::Ref<engine::ui::Label>> enemyPlayerName;  // the other player's, pairwise

    void onCreate() override;
    void onFirstActive() override;
    void onRemove() override;

    void StartGame();
    void LoadMenu();
    bool BattleEnded() const;
    // The start signal has come: a castle that joins the battle later initialises itself then.
    bool started() const { return started_; }

    void onPlayerLeft(const rooms::Player& player) override;
    void onRoomLeft() override;

  private:
    bool started_ = false;
    engine::Routine signalStart();
    engine::Routine showBanner();
};
}  // namespace game::online
