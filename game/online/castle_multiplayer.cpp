#include "game/online/castle_multiplayer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/online/initialize_game.hpp"
#include "game/online/room_access.hpp"

namespace game::online {
engine::ObjRef CastleMultiplayer::LocalCastle;

void CastleMultiplayer::describe(engine::Registry& registry) {
    auto type = registry.add<CastleMultiplayer>("CastleMultiplayer");
    wire::describeSideTags(type);
}

void CastleMultiplayer::onCreate() {
    const auto* view = object().get<rooms::views::RoomView>();
    if (view && view->isMine()) LocalCastle = object();
    const rooms::views::RoomService* service = roomServiceOf(*this);
    master = service && service->client().isMasterClient();
    object().setKeepAcrossScenes(true);
}

void CastleMultiplayer::tick() {
    if (!initialized_) joinStartedBattle();
}

// A castle that arrives after the start signal (or in the same frame, before the signal could
// find it) initialises itself here.
void CastleMultiplayer::joinStartedBattle() {
    const InitializeGame* start = engine().objects().findOfType<InitializeGame>();
    if (start && start->started()) Initialize();
}

void CastleMultiplayer::Initialize() {
    initialized_ = true;
    engine::logInfo("castle '{}' ready ({})", object().name(), LocalCastle == &object() ? "own" : "other");
}
}  // namespace game::online
