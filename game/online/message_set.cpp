/*
 * Decides whether a received call may run, fills in the room settings, turns castle totals and
 * unit state into stream values and back, and works out where created objects stand. Each writer
 * has a reader that must take the same types in the same order. Vectors and rotations pass through
 * toWire on the way out and fromWire on the way in.
 */
#include "game/online/message_set.hpp"

#include "rooms/views/wire_maths.hpp"

namespace game::online::wire {
using rooms::views::fromWire;
using rooms::views::toWire;

namespace {
const engine::Vec3 up{0, 1, 0};

engine::Quat aboutVertical(float degrees) {
    return glm::angleAxis(glm::radians(degrees), up);
}
}  // namespace

// The first failing test gives the reason. A view with owner 0 is refused even if the sender
// matched it, and the last test stops the master client calling on a castle it owns itself.
std::optional<std::string> refusal(Senders senders, const rooms::views::Origin& from) {
    switch (senders) {
        case Senders::master:
            if (!from.fromMaster) return "only the master client sends it";
            return std::nullopt;
        case Senders::clientCastleOwner:
            if (!from.atMaster) return "only the master client takes it";
            if (from.viewOwner == 0 || from.sender != from.viewOwner) return "only the castle's owner sends it";
            if (from.fromMaster) return "it is for the client's castle only";
            return std::nullopt;
    }
    // Reached only by a value that is not an enumerator, so an unknown rule refuses the call.
    return "unknown sender rule";
}

rooms::RoomOptions roomOptions() {
    return rooms::RoomOptions{.name = "", .maxPlayers = maxPlayers, .visible = true, .open = true};
}

void writeCastleTotals(rooms::StreamWriter& out, const CastleTotals& totals) {
    out.writeFloat(totals.masterCastleStrength);
    out.writeFloat(totals.clientCastleStrength);
}

CastleTotals readCastleTotals(rooms::StreamReader& in) {
    CastleTotals totals;
    totals.masterCastleStrength = in.readFloat();
    totals.clientCastleStrength = in.readFloat();
    return totals;
}

void writeUnitState(rooms::StreamWriter& out, const UnitState& state, bool archer) {
    out.writeFloat(state.health);
    out.writeVec3(toWire(state.position));
    out.writeQuat(toWire(state.rotation));
    out.writeBool(state.attacking);
    // Written last, so the first four values are laid out alike for every unit.
    if (archer) out.writeVec3(toWire(state.arrowForce));
}

UnitState readUnitState(rooms::StreamReader& in, bool archer) {
    UnitState state;
    state.health = in.readFloat();
    state.position = fromWire(in.readVec3());
    state.rotation = fromWire(in.readQuat());
    state.attacking = in.readBool();
    if (archer) state.arrowForce = fromWire(in.readVec3());
    return state;
}

Placement castlePlacement(const engine::Vec3& templatePosition, bool masterClient) {
    if (masterClient) return {templatePosition, aboutVertical(180)};
    return {{-templatePosition.x, templatePosition.y, templatePosition.z}, engine::Quat(1, 0, 0, 0)};
}

engine::Quat unitRotation(const engine::Quat& castleRotation) {
    // Both turns are about the vertical axis, so they add up: 180 - 90 = 90 degrees on the master
    // client, -90 on the client.
    return castleRotation * aboutVertical(-90);
}

engine::Vec3 spawnPoint(const engine::Vec3& groundPoint) {
    return groundPoint + up * 0.25f;
}

Placement deathEffectPlacement(const engine::Vec3& unitPosition, const engine::Quat& unitRotation) {
    return {unitPosition + up * 2.0f, unitRotation};
}
}  // namespace game::online::wire
