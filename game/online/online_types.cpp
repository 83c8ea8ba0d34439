/*
 * Gathers the online behaviours' descriptions into one registration and binds the room calls that
 * peers may run on them.
 */
#include "game/online/online_types.hpp"

#include "game/online/archer.hpp"
#include "game/online/box_select_units.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/game_ui.hpp"
#include "game/online/initialize_game.hpp"
#include "game/online/lobby.hpp"
#include "game/online/main_menu.hpp"
#include "game/online/message_set.hpp"
#include "game/online/mobile_multiplayer.hpp"
#include "game/online/multiplayer_delete.hpp"
#include "game/online/play_the_computer.hpp"
#include "game/online/simple_rotation.hpp"
#include "game/online/unit.hpp"

namespace game::online {
// A behaviour missing from this list has no type name in the registry, so scenes and templates
// could not name it as a component.
void registerOnlineTypes(engine::Registry& registry) {
    CastleMultiplayer::describe(registry);
    GameUI::describe(registry);
    BoxSelectUnits::describe(registry);
    Unit::describe(registry);
    Archer::describe(registry);
    MobileMultiplayer::describe(registry);
    SimpleRotation::describe(registry);
    MainMenu::describe(registry);
    Lobby::describe(registry);
    InitializeGame::describe(registry);
    PlayTheComputer::describe(registry);
    MultiplayerDelete::describe(registry);
}

void bindOnlineCalls(rooms::views::RemoteCalls& calls) {
    // Each bind pairs an entry of the message set with the method that carries it out on the
    // receiving peer.
    wire::bind(calls, wire::StartGame, &InitializeGame::StartGame);
    wire::bind(calls, wire::SetLocalState, &Unit::SetLocalState);
    wire::bind(calls, wire::StartSkeletonSpawner, &Unit::StartSkeletonSpawner);
    // The castle binds its own calls, so a new castle call is added there and not here.
    CastleMultiplayer::bindCalls(calls);
}
}  // namespace game::online
