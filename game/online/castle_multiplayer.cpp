#include "game/online/castle_multiplayer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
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

void CastleMultiplayer::Initialize() {
    initialized_ = true;
    engine::logInfo("castle '{}' ready ({})", object().name(), LocalCastle == &object() ? "own" : "other");
}
}  // namespace game::online
