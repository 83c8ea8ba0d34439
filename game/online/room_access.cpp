#include "game/online/room_access.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace game::online {
namespace {
constexpr std::string_view applicationId = "sandkeep";
}

rooms::views::RoomService* roomServiceOf(const engine::Component& component) {
    return component.engine().system<rooms::views::RoomService>();
}

rooms::AppSettings roomSettings() {
    return roomSettingsFrom(std::getenv("SANDKEEP_ROOM_SERVER"));
}

rooms::AppSettings roomSettingsFrom(const char* server) {
    rooms::AppSettings settings{std::string(applicationId), "", rooms::kDefaultPort};
    if (!server || !*server) return settings;
    const std::string_view text(server);
    const std::size_t colon = text.rfind(':');
    settings.serverAddress = std::string(text.substr(0, colon));
    if (colon == std::string_view::npos) return settings;
    const std::string_view port = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
        engine::logWarn("room server '{}': the port is not a number from 1 to 65535; using {}", text,
                        settings.port);
    else
        settings.port = static_cast<uint16_t>(value);
    return settings;
}
}  // namespace game::online
