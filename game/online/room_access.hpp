#pragma once
// How the online behaviours reach the room service the game installed, and the settings it
// connects with.
#include "engine/core/component.hpp"
#include "rooms/client/app_settings.hpp"
#include "rooms/views/room_service.hpp"

namespace game::online {
// The engine's room service; nullptr in a world built without one.
rooms::views::RoomService* roomServiceOf(const engine::Component& component);

// The application's room-service settings. SANDKEEP_ROOM_SERVER ("host" or "host:port") names
// a server; unset, the first game on this machine hosts an embedded one on loopback.
rooms::AppSettings roomSettings();
// Parses a server setting; an unreadable port falls back to the default port with a warning.
rooms::AppSettings roomSettingsFrom(const char* server);
}  // namespace game::online
