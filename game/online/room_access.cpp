/*
 * Keeps the server and room chosen for this process and turns them into connection settings and a
 * way into a room. The choices have to be made before roomSettings() or joinChosenRoom() is
 * called, since each reads them at that moment.
 */
#include "game/online/room_access.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace game::online {
namespace {
constexpr std::string_view applicationId = "sandkeep";

struct ProcessChoices {
    std::string server, room;
};
// One instance for the process, built on first use.
ProcessChoices& choices() {
    static ProcessChoices c;
    return c;
}

// Leaves `port` unchanged on failure, so the caller's default stands.
bool parsePort(std::string_view text, uint16_t& port) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so "80x" is caught by the end test. The range is
    // tested before narrowing, because 70000 would otherwise wrap to 4464.
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}
}  // namespace

void useRoomServer(std::string server) {
    choices().server = std::move(server);
}
void joinRoomNamed(std::string room) {
    choices().room = std::move(room);
}
const std::string& roomToJoin() {
    return choices().room;
}

bool joinChosenRoom(rooms::RoomClient& client) {
    if (roomToJoin().empty()) return client.joinRandomRoom();
    engine::logInfo("joining the room '{}'", roomToJoin());
    return client.joinRoom(roomToJoin());
}

bool isServerSetting(std::string_view server) {
    const std::size_t colon = server.rfind(':');
    // A colon at 0 means there is no host, as in ":5000"; "host:" fails below on its empty port.
    if (server.empty() || colon == 0) return false;
    uint16_t port = 0;
    return colon == std::string_view::npos || parsePort(server.substr(colon + 1), port);
}

rooms::views::RoomService* roomServiceOf(const engine::Component& component) {
    return component.engine().system<rooms::views::RoomService>();
}

rooms::AppSettings roomSettings() {
    if (!choices().server.empty()) return roomSettingsFrom(choices().server.c_str());
    // getenv gives null for an unset variable, which roomSettingsFrom takes as no server named.
    return roomSettingsFrom(std::getenv("SANDKEEP_ROOM_SERVER"));
}

rooms::AppSettings roomSettingsFrom(const char* server) {
    rooms::AppSettings settings{std::string(applicationId), "", rooms::kDefaultPort};
    if (!server || !*server) return settings;
    const std::string_view text(server);
    const std::size_t colon = text.rfind(':');
    // Without a colon, substr up to npos takes the whole text as the host.
    settings.serverAddress = std::string(text.substr(0, colon));
    if (colon == std::string_view::npos) return settings;
    if (!parsePort(text.substr(colon + 1), settings.port))
        engine::logWarn("room server '{}': the port is not a number from 1 to 65535; using {}", text,
                        settings.port);
    return settings;
}
}  // namespace game::online
