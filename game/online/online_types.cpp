#include "game/online/online_types.hpp"

#include "game/online/castle_multiplayer.hpp"
#include "game/online/initialize_game.hpp"
#include "game/online/lobby.hpp"
#include "game/online/main_menu.hpp"
#include "game/online/message_set.hpp"
#include "game/online/multiplayer_delete.hpp"

namespace game::online {
void registerOnlineTypes(engine::Registry& registry) {
    CastleMultiplayer::describe(registry);
    MainMenu::describe(registry);
    Lobby::describe(registry);
    InitializeGame::describe(registry);
    MultiplayerDelete::describe(registry);
}

void bindOnlineCalls(rooms::views::RemoteCalls& calls) {
    wire::bind(calls, wire::StartGame, &InitializeGame::StartGame);
}
}  // namespace game::online
