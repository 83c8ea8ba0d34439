#pragma once
// How the online behaviours reach the room service the game installed, and the settings it
// connects with.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "rooms/client/app_settings.hpp"
#include "rooms/views/room_service.hpp"

namespace game::online {
// The engine's room service; nullptr in a world built without one.
rooms::views::RoomService* roomServiceOf(const engine::Component& component);

// The application's room-service settings. The command line's server (useRoomServer), else
// SANDKEEP_ROOM_SERVER ("host" or "host:port"), names a server; neither: the first game on this
// machine hosts an embedded one on loopback.
rooms::AppSettings roomSettings();
// Parses a server setting; an unreadable port falls back to the default port with a warning.
rooms::AppSettings roomSettingsFrom(const char* server);
// "host" or "host:port" with a port from 1 to 65535.
bool isServerSetting(std::string_view server);

// For this process (the command line's --server and --room): the server to use, and the room
// that the online menu's Battle joins by name instead of matchmaking (empty: matchmaking).
void useRoomServer(std::string server);
void joinRoomNamed(std::string room);
const std::string& roomToJoin();
// The online menu's way into a room: the named room, or a random one.
bool joinChosenRoom(rooms::RoomClient& client);
}  // namespace game::online
