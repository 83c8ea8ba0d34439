// The castle controller's remote calls as they arrive. The message set's rule has already checked
// the sender; here the castle checks what only it knows (troop and part indexes, whose units an
// order names). A refused call is dropped, logged once per sender, and changes nothing.
#include "game/online/castle_multiplayer.hpp"
#include "game/online/room_access.hpp"
#include "game/online/unit.hpp"

namespace game::online {
namespace {
void refuse(const CastleMultiplayer& castle, const rooms::views::Origin& from, std::string_view call,
            std::string_view why) {
    if (rooms::views::RoomService* service = roomServiceOf(castle))
        service->remoteCalls().refusals().refuse(from, call, why);
}
}  // namespace

void CastleMultiplayer::bindCalls(rooms::views::RemoteCalls& calls) {
    wire::bind(calls, wire::ClientSpawn, &CastleMultiplayer::onClientSpawn);
    wire::bind(calls, wire::MoveSelectedRPC, &CastleMultiplayer::onMoveSelectedRPC);
    wire::bind(calls, wire::BombRPC, &CastleMultiplayer::BombRPC);
    wire::bind(calls, wire::DestroyCastlePart, &CastleMultiplayer::onDestroyCastlePart);
    wire::bind(calls, wire::ClientKillNotification, &CastleMultiplayer::ClientKillNotification);
    wire::bind(calls, wire::EndBattleClient, &CastleMultiplayer::EndBattleClient);
    wire::bind(calls, wire::Disconnect, &CastleMultiplayer::Disconnect);
}

void CastleMultiplayer::onClientSpawn(const rooms::views::Origin& from, engine::Vec3 position, int selected) {
    if (!troopAt(selected)) return refuse(*this, from, wire::ClientSpawn.name, "no troop has that index");
    ClientSpawn(position, selected);
}

// Ids of units that died in the meantime are passed over; the rest of the order still holds. An
// order that names anything else (a unit of the other side, a castle) is not the client's to give.
void CastleMultiplayer::onMoveSelectedRPC(const rooms::views::Origin& from, engine::Vec3 targetPosition,
                                          std::vector<int> ids) {
    const rooms::views::RoomService* service = roomServiceOf(*this);
    if (!service) return;
    for (const int id : ids) {
        const engine::SceneObject* o = service->objectOf(id);
        if (!o || o->pendingRemoval()) continue;
        if (!o->get<Unit>() || !o->compareTag(clientUnit))
            return refuse(*this, from, wire::MoveSelectedRPC.name, "an order names what is not the sender's unit");
    }
    MoveSelectedRPC(targetPosition, std::move(ids));
}

void CastleMultiplayer::onDestroyCastlePart(const rooms::views::Origin& from, int castlePartIndex) {
    if (castlePartIndex < 0 || castlePartIndex >= static_cast<int>(castleParts.size()))
        return refuse(*this, from, wire::DestroyCastlePart.name, "no castle part has that index");
    DestroyCastlePart(castlePartIndex);
}
}  // namespace game::online
