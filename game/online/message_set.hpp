#pragma once
// The online battle's wire, in one place: connection and room settings, send rates, every remote
// call with its target and argument types in order, both state-stream payloads, the rules for
// placing objects created over the room, and the four side tags. Values travel as the room
// service's typed values; the receiver reads the same types in the same order.
//
// Sending a call:      wire::send(service, castleView, wire::ClientSpawn, point, troopIndex);
// Taking a call:       wire::bind(service.remoteCalls(), wire::ClientSpawn, &CastleMultiplayer::ClientSpawn);
//                      (does not compile when the handler's parameters differ from the call's)
// Streaming a unit:    wire::writeUnitState(out, state, isArcher) / wire::readUnitState(in, isArcher)
//
// Who decides what: the master client creates every unit and effect, runs all fighting and
// streams the units and its castle's totals; the client only asks ("ClientSpawn",
// "MoveSelectedRPC", "BombRPC"). Each peer creates its own castle. Gold, troop choice, selection
// and the camera never go over the wire.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/math.hpp"
#include "rooms/client/app_settings.hpp"
#include "rooms/client/args.hpp"
#include "rooms/client/stream_io.hpp"
#include "rooms/codec/protocol.hpp"
#include "rooms/views/origin.hpp"
#include "rooms/views/remote_calls.hpp"
#include "rooms/views/room_service.hpp"

namespace game::online::wire {
using rooms::Target;

// ---- Connection, room, send rates -------------------------------------------------------------

// Peers of different versions never meet.
inline constexpr std::string_view gameVersion = "1";
inline constexpr int maxPlayers = 2;
// Reliable sends per second and state-stream updates per second; set on each peer when the
// battle scene starts.
inline constexpr int sendRate = 30;
inline constexpr int streamRate = 3;

// No name (the service picks one), at most two players, visible, open.
rooms::RoomOptions roomOptions();

// ---- Remote calls -----------------------------------------------------------------------------

// Who may send a call. Checked on arrival, before the handler runs; a refused call is dropped
// and logged once per sender, and never changes the battle.
enum class Senders {
    master,             // only the master client
    clientCastleOwner,  // only the owner of the client's castle, and only to the master client's copy
};
// Why `from` may not send a call of that kind; none when it may.
std::optional<std::string> refusal(Senders senders, const rooms::views::Origin& from);

// A remote call: its method name, who receives it, who may send it, and its argument types in
// order (game types: bool, int, float, std::string, std::vector<int>, engine::Vec3, engine::Quat).
template <class... A>
struct Call {
    std::string_view name;
    Target target;
    Senders from;
};

// On the battle-scene start object (InitializeGame); master client, 0.7 s after the battle scene
// started. Both peers initialise both castle controllers and show the start banner.
inline constexpr Call<> StartGame{"StartGame", Target::all, Senders::master};
// On a unit; master client, when the unit first runs. true: the unit is the receiver's.
inline constexpr Call<bool> SetLocalState{"SetLocalState", Target::others, Senders::master};
// On the client's castle; client, on a paid tap: spawn point, troop index into `troops`.
inline constexpr Call<engine::Vec3, int> ClientSpawn{"ClientSpawn", Target::master, Senders::clientCastleOwner};
// On the client's castle; client, on a move order: target point, network view ids of the
// client's selected units (may be empty).
inline constexpr Call<engine::Vec3, std::vector<int>> MoveSelectedRPC{"MoveSelectedRPC", Target::master,
                                                                      Senders::clientCastleOwner};
// On the client's castle; client, when it drops a loaded bomb: impact point.
inline constexpr Call<engine::Vec3> BombRPC{"BombRPC", Target::master, Senders::clientCastleOwner};
// On a wizard; master client, every `skeletonDelay` seconds while the wizard is not attacking.
inline constexpr Call<> StartSkeletonSpawner{"StartSkeletonSpawner", Target::all, Senders::master};
// On the castle owning the part; master client, every frame while a struck part is at or below 0:
// index into `castleParts`. Repeats change nothing. Only the master client, which decides the
// strengths, breaks parts: a part broken where it still has strength could never be worn down,
// and its castle would never fall.
inline constexpr Call<int> DestroyCastlePart{"DestroyCastlePart", Target::all, Senders::master};
// On the master client's castle; master client, when a unit of its side dies: `unitType`.
inline constexpr Call<std::string> ClientKillNotification{"ClientKillNotification", Target::others,
                                                          Senders::master};
// On the master client's castle; master client, when a castle's strength reaches 0: battle
// duration (the master client's count), the master client won, master kills, client kills.
inline constexpr Call<float, bool, int, int> EndBattleClient{"EndBattleClient", Target::others, Senders::master};
// On the master client's castle; master client, right after "EndBattleClient": leave the room.
inline constexpr Call<> Disconnect{"Disconnect", Target::all, Senders::master};

namespace detail {
template <class T>
T argument(const rooms::Args& args, std::size_t i) {
    return rooms::views::detail::argument<T>(args, i);
}
template <class... A, std::size_t... I>
std::tuple<A...> readAll(const rooms::Args& args, std::index_sequence<I...>) {
    return std::tuple<A...>{argument<A>(args, I)...};
}
}  // namespace detail

// The call's arguments as the values that go on the wire.
template <class... A>
std::vector<rooms::Value> toArgs(const Call<A...>&, const std::type_identity_t<A>&... args) {
    return {rooms::views::toValue(args)...};
}

// Reads a received call's arguments; throws rooms::ValueError when their count or a type differs.
template <class... A>
std::tuple<A...> read(const Call<A...>& call, const rooms::Args& args) {
    rooms::views::detail::checkCount(call.name, sizeof...(A), args);
    return detail::readAll<A...>(args, std::index_sequence_for<A...>{});
}

// Sends the call on `view` to the call's target.
template <class... A>
bool send(rooms::views::RoomService& service, const rooms::views::RoomView& view, const Call<A...>& call,
          const std::type_identity_t<A>&... args) {
    return service.call(view, call.name, call.target, args...);
}

// Lets received calls run `handler` on the view's component of type T, once the sender passes
// the call's rule. The handler takes the call's arguments, or the call's Origin and then them.
template <class T, class... P, class... A>
void bind(rooms::views::RemoteCalls& calls, const Call<A...>& call, void (T::*handler)(P...)) {
    using Params = std::tuple<std::decay_t<P>...>;
    static_assert(std::is_same_v<Params, std::tuple<A...>> ||
                      std::is_same_v<Params, std::tuple<rooms::views::Origin, A...>>,
                  "the handler's parameters must be the call's argument types, in order");
    const Senders senders = call.from;
    calls.add(std::string(call.name), handler,
              [senders](const rooms::views::Origin& from) { return refusal(senders, from); });
}

// ---- State streams ----------------------------------------------------------------------------

// CastleMultiplayer: written only by the master client's castle on the master client.
struct CastleTotals {
    float masterCastleStrength = 0;  // sum of the master client's castle parts
    float clientCastleStrength = 0;  // sum of the client's castle parts
    bool operator==(const CastleTotals&) const = default;
};
void writeCastleTotals(rooms::StreamWriter& out, const CastleTotals& totals);
CastleTotals readCastleTotals(rooms::StreamReader& in);

// Unit: written for every unit by the master client. `arrowForce` travels only for archers;
// each peer decides that from its own copy of the unit's template, so no marker is sent.
struct UnitState {
    float health = 0;
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
    bool attacking = false;  // "Attacking" of the unit's first animation controller
    engine::Vec3 arrowForce{0};
    bool operator==(const UnitState&) const = default;
};
void writeUnitState(rooms::StreamWriter& out, const UnitState& state, bool archer);
// Throws rooms::ValueError when a value is missing or has another type.
UnitState readUnitState(rooms::StreamReader& in, bool archer);

// ---- Objects created over the room ------------------------------------------------------------
// All in the default group, no instantiation data; the creating peer owns them. Template names
// are those of the templates held by the creators' fields; both peers ship the same set.

namespace templates {
// The castle the waiting scene creates for each peer (Lobby's castle template).
inline constexpr std::string_view castle = "Online castle";
}  // namespace templates

struct Placement {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
};

// Castle: the template's own position, x negated on the client; 180° about the vertical axis on
// the master client, no rotation on the client.
Placement castlePlacement(const engine::Vec3& templatePosition, bool masterClient);
// Troops and skeletons face along their castle: the castle's rotation, then −90° about the
// vertical axis.
engine::Quat unitRotation(const engine::Quat& castleRotation);
// A troop stands 0.25 above the ground point tapped (also the point "ClientSpawn" carries).
engine::Vec3 spawnPoint(const engine::Vec3& groundPoint);
// Death effect: 2 above the dying unit, with its rotation. Spawn effects and bomb explosions
// sit at their point with no rotation.
Placement deathEffectPlacement(const engine::Vec3& unitPosition, const engine::Quat& unitRotation);

// ---- Side tags --------------------------------------------------------------------------------
// Not sent, but both peers must agree: the same four values on the castle controller and on every
// unit, from the same templates. These are the values the shipped templates use.
namespace tags {
inline constexpr std::string_view masterClientCastle = "Master castle";
inline constexpr std::string_view clientCastle = "Client castle";
inline constexpr std::string_view masterClientUnit = "Master unit";
inline constexpr std::string_view clientUnit = "Client unit";
}  // namespace tags

// The four tag fields, as the castle controller and the unit carry them (scene data).
struct SideTags {
    std::string masterClientCastle, clientCastle, masterClientUnit, clientUnit;

    const std::string& castlePartTag(bool masterSide) const {
        return masterSide ? masterClientCastle : clientCastle;
    }
    const std::string& unitTag(bool masterSide) const { return masterSide ? masterClientUnit : clientUnit; }
    bool operator==(const SideTags&) const = default;
};
// Registers the four fields under their names on a type that derives from SideTags.
template <class T>
void describeSideTags(engine::TypeBuilder<T>& type) {
    type.field("masterClientCastle", &SideTags::masterClientCastle)
        .field("clientCastle", &SideTags::clientCastle)
        .field("masterClientUnit", &SideTags::masterClientUnit)
        .field("clientUnit", &SideTags::clientUnit);
}
}  // namespace game::online::wire
