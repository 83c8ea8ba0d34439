// The online unit's state stream: the master client writes health, place, facing, the attack
// flag (and an archer's arrow force); the client reads them and glides its copy after them at
// the speed the last two messages showed.
#include "game/online/unit.hpp"

#include "game/online/room_access.hpp"

namespace game::online {
namespace {
// The normalised blend of two rotations along the shorter way round.
engine::Quat blend(const engine::Quat& from, engine::Quat to, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0) to = -to;
    const engine::Quat mixed = from * (1 - weight) + to * weight;
    const float length = glm::length(mixed);
    return length > 1e-6f ? mixed / length : to;
}
}  // namespace

void Unit::writeState(rooms::StreamWriter& out) {
    const wire::UnitState state{health, object().position(), object().rotation(), attackingNow(), arrowForce};
    wire::writeUnitState(out, state, archer);
}

// Only the master client, which runs every unit, says where a unit is and what it has left.
void Unit::readState(rooms::StreamReader& in, const rooms::views::Origin& from) {
    if (!from.fromMaster) {
        if (rooms::views::RoomService* service = roomServiceOf(*this))
            service->remoteCalls().refusals().refuse(from, "unit stream", "only the master client streams units");
        return;
    }
    const wire::UnitState state = wire::readUnitState(in, archer);
    health = state.health;
    position = state.position;
    rotation = state.rotation;
    for (engine::AnimationController* a : anims) a->setBool("Attacking", state.attacking);
    if (archer) arrowForce = state.arrowForce;
    const float now = static_cast<float>(engine().time().time);
    if (lastSerializeTime != 0 && now > lastSerializeTime)
        clientSpeed = glm::distance(lastPosition, position) / (now - lastSerializeTime);
    lastSerializeTime = now;
    lastPosition = position;
}

void Unit::followStream(float delta) {
    const engine::Vec3 here = object().position();
    const float step = clientSpeed * delta;
    const float left = glm::distance(here, position);
    object().setPosition(left <= step ? position : here + (position - here) * (step / left));
    object().setRotation(blend(object().rotation(), rotation, delta * 4));
}
}  // namespace game::online
