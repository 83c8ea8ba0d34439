#include "game/online/multiplayer_delete.hpp"

#include "game/online/room_access.hpp"

namespace game::online {
void MultiplayerDelete::describe(engine::Registry& registry) {
    registry.add<MultiplayerDelete>("MultiplayerDelete").field("lifetime", &MultiplayerDelete::lifetime);
}

void MultiplayerDelete::onFirstActive() {
    startRoutine(removeLater());
}

engine::Routine MultiplayerDelete::removeLater() {
    co_await engine::seconds(lifetime);
    rooms::views::RoomService* service = roomServiceOf(*this);
    // On the client the object lives until the master client's removal reaches it.
    if (service && service->client().isMasterClient()) service->remove(object());
}
}  // namespace game::online
