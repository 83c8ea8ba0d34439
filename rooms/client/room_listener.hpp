#pragma once
// Room-service notifications, all delivered on the thread that calls RoomClient::poll.
// Override the ones of interest.
#include <string>

#include "rooms/client/players.hpp"

namespace rooms {
class RoomListener {
  public:
    virtual ~RoomListener() = default;
    virtual void onConnected() {}
    // Also after a failed connect. When in a room, onRoomLeft comes first.
    virtual void onDisconnected(const DisconnectReason&) {}
    virtual void onRoomJoined() {}
    virtual void onRandomJoinFailed(const std::string& /*reason*/) {}
    virtual void onCreateRoomFailed(const std::string& /*reason*/) {}
    // joinRoom(name) found no such room, or it was closed or full.
    virtual void onJoinRoomFailed(const std::string& /*reason*/) {}
    // Every object instantiated over the room has been removed on this peer by then.
    virtual void onRoomLeft() {}
    virtual void onPlayerEntered(const Player&) {}
    // The leaver's objects have been removed by then.
    virtual void onPlayerLeft(const Player&) {}
    virtual void onMasterChanged(const Player& /*newMaster*/) {}
    virtual void onNicknameChanged(const Player&) {}
};

// A random join or a creation refused because the service cannot match players just now (the
// servers' shared directory does not answer): the same request may succeed a moment later.
inline bool isServiceBusy(const std::string& reason) {
    return reason == joinFailureText(JoinFailure::serviceBusy);
}
}  // namespace rooms
