#pragma once
// The waiting scene: creates this peer's castle over the room and, on the master client, takes
// both players into the battle scene when the second one enters.
#include <string>

#include "engine/core/engine.hpp"
#include "rooms/client/room_listener.hpp"
#include "rooms/views/room_service.hpp"

namespace game::online {
class Lobby : public engine::Behaviour, public rooms::RoomListener {
  public:
    static void describe(engine::Registry& registry);

    std::string menuScene;               // the online menu
    std::string gameScene;               // the battle scene
    engine::TemplateRef castleTemplate;  // may be empty: no castle is created
    bool master = false;                 // this peer was the master client when the scene started

    void onCreate() override;
    void onFirstActive() override;
    void onRemove() override;

    void LeaveRoom();

    void onPlayerEntered(const rooms::Player& player) override;
    void onRoomLeft() override;

  private:
    bool inBattle();
    void createCastle(rooms::views::RoomService& service);
};
}  // namespace game::online
