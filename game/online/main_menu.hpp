#pragma once
// The online menu ("Start Menu"): nickname entry, the Battle button (connect, join a random room
// or create one) and the way back to the mode select. While the room service is busy it says
// so and tries again by itself, a few times, more slowly each time.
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
    engine::Ref<engine::ui::Label> busyLabel;  // says the service is busy; may be empty
    engine::ObjRef stopButton;   // stops trying again while the service is busy; may be empty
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
    // Stops trying again after "busy" and shows the main panel.
    void StopTrying();
    // Waiting to try again after the service was busy.
    bool waitingToRetry() const { return retryIn_ >= 0; }

    void onConnected() override;
    void onDisconnected(const rooms::DisconnectReason& reason) override;
    void onRandomJoinFailed(const std::string& reason) override;
    void onCreateRoomFailed(const std::string& reason) override;
    void onJoinRoomFailed(const std::string& reason) override;
    void onRoomJoined() override;

  private:
    // Sets the room nickname, label and panels; false (nothing changed) for a name the room
    // service would refuse.
    bool useName(const std::string& name);
    void showNameScreen();
    void hint(const std::string& text);
    void backToIdle();
    void joinOrConnect();
    void serviceBusy();
    void showBusy(const std::string& text);

    int busyTries_ = 0;   // tries answered "busy" since Battle was pressed
    float retryIn_ = -1;  // real seconds until the next try; negative: none due
};
}  // namespace game::online
