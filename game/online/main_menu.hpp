#pragma once
// The online menu ("Start Menu"): nickname entry, the Battle button (connect, join a random room
// or create one) and the way back to the mode select.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_input.hpp"
#include "game/online/message_set.hpp"
#include "rooms/client/room_listener.hpp"

namespace game::online {
class MainMenu : public engine::Behaviour, public rooms::RoomListener {
  public:
    static void describe(engine::Registry& registry);

    engine::Ref<engine::ui::Label> nameLabel;  // shows the current nickname
    engine::ObjRef nameScreen;                 // the name-entry panel
    engine::Ref<engine::ui::TextInput> nameInput;
    engine::Ref<engine::ui::Label> nameHint;   // says why a name was not taken; may be empty
    engine::ObjRef mainUI;       // the main panel with the Battle button
    std::string inbetweenScene;  // the waiting scene
    bool isConnecting = false;   // Battle was pressed and this peer is on its way into a room
    std::string gameVersion = std::string(wire::gameVersion);

    void onCreate() override;
    void onFirstActive() override;
    // The back key (Escape) leaves for the mode select, as the Back button does.
    void tick() override;
    void onRemove() override;

    void SubmitName();
    void Battle();
    void BacktoOnoff();

    void onConnected() override;
    void onDisconnected(const rooms::DisconnectReason& reason) override;
    void onRandomJoinFailed(const std::string& reason) override;
    void onCreateRoomFailed(const std::string& reason) override;
    void onRoomJoined() override;

  private:
    // Sets the room nickname, label and panels; false (nothing changed) for a name the room
    // service would refuse.
    bool useName(const std::string& name);
    void showNameScreen();
    void hint(const std::string& text);
    void backToIdle();
};
}  // namespace game::online
