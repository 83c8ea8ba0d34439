// The castle controller's battle state: castle parts and their strength, the two castle totals,
// the strength display and its stream, the bar and flag colours. The master client decides it
// all; the client shows what the master client streams.
#include <algorithm>

#include "engine/render/mesh_renderer.hpp"
#include "game/common/battle_events.hpp"
#include "game/common/battle_texts.hpp"
#include "game/common/tags.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/room_access.hpp"
#include "game/online/side_colours.hpp"

namespace game::online {
namespace {
const engine::Color masterFlag{1, 0, 0, 1};
const engine::Color clientFlag{0, 0, 1, 1};

float fillOf(float total, float start) {
    return start > 0 ? total / start : 0;
}

int signOf(float x) {
    return (x > 0) - (x < 0);
}
}  // namespace

void CastleMultiplayer::setBarColours() {
    const engine::Color own = master ? masterClientColor : clientColor;
    const engine::Color other = master ? clientColor : masterClientColor;
    if (gameUI->leftCastleStrengthBar) gameUI->leftCastleStrengthBar->color = own;
    if (gameUI->rightCastleStrengthBar) gameUI->rightCastleStrengthBar->color = other;
}

// The start totals are taken on the master client's own castle. A castle that reaches the master
// client after that one was set up (a late player's) adds its start total then.
void CastleMultiplayer::takeStartStrengths() {
    if (!master || !LocalCastle) return;
    CastleMultiplayer* own = LocalCastle->get<CastleMultiplayer>();
    if (own && (own == this || own->initialized())) own->CollectCastleStrengths(true);
}

float CastleMultiplayer::TotalStrength() const {
    float total = 0;
    for (const CastlePart& part : castleParts) total += part.strength;
    return total;
}

void CastleMultiplayer::CollectCastleStrengths(bool initialization) {
    for (engine::Component* c : engine().objects().findAllOfType(engine::typeId<CastleMultiplayer>())) {
        auto* castle = static_cast<CastleMultiplayer*>(c);
        const float s = castle->TotalStrength();
        if (castle == this) {
            if (initialization) masterCastleStrengthStart = s;
            masterCastleStrength = s;
        } else {
            if (initialization) clientCastleStrengthStart = s;
            clientCastleStrength = s;
        }
        if (s <= 0) EndBattle(castle != this);
    }
}

void CastleMultiplayer::SetFlagColors() {
    const int side = signOf(object().position().x);
    for (engine::SceneObject* flag : engine().objects().findAllWithTag(tags::flag))
        if (side != 0 && signOf(flag->position().x) == side)
            if (auto* renderer = flag->get<engine::MeshRenderer>()) renderer->setColor(mastersCastle() ? masterFlag : clientFlag);
}

void CastleMultiplayer::showStrengths(float delta) {
    if (master) {
        CollectCastleStrengths(false);
    } else {
        masterCastleStrength -= delta * strengthbarSpeedMaster;
        clientCastleStrength -= delta * strengthbarSpeedClient;
    }
    if (battleEnded) return;  // the check above may have ended it
    // The client's totals run ahead of the stream at the last speed seen; they show no lower than 0.
    const float own = std::max(0.0f, master ? masterCastleStrength : clientCastleStrength);
    const float other = std::max(0.0f, master ? clientCastleStrength : masterCastleStrength);
    const float ownStart = master ? masterCastleStrengthStart : clientCastleStrengthStart;
    const float otherStart = master ? clientCastleStrengthStart : masterCastleStrengthStart;
    if (gameUI->leftCastleStrengthText) gameUI->leftCastleStrengthText->text = strengthText(own);
    if (gameUI->rightCastleStrengthText) gameUI->rightCastleStrengthText->text = strengthText(other);
    if (gameUI->leftCastleStrengthBar) gameUI->leftCastleStrengthBar->fillFraction = fillOf(own, ownStart);
    if (gameUI->rightCastleStrengthBar) gameUI->rightCastleStrengthBar->fillFraction = fillOf(other, otherStart);
}

void CastleMultiplayer::AttackCastle(engine::SceneObject& castlePart, float damage) {
    const float delta = engine().time().delta;
    for (std::size_t i = 0; i < castleParts.size(); ++i) {
        CastlePart& part = castleParts[i];
        if (part.castlePart != &castlePart) continue;
        part.strength = std::max(0.0f, part.strength - delta * damage);
        CheckCastle(static_cast<int>(i));
    }
}

// Only the master client breaks parts: on the client a unit's first second wears down its own
// copies of the strengths, which decide nothing.
void CastleMultiplayer::CheckCastle(int castlePartIndex) {
    if (!master || castleParts[static_cast<std::size_t>(castlePartIndex)].strength > 0) return;
    if (rooms::views::RoomService* service = roomServiceOf(*this))
        wire::send(*service, *object().get<rooms::views::RoomView>(), wire::DestroyCastlePart, castlePartIndex);
}

void CastleMultiplayer::DestroyCastlePart(int castlePartIndex) {
    if (castlePartIndex < 0 || castlePartIndex >= static_cast<int>(castleParts.size())) return;
    CastlePart& part = castleParts[static_cast<std::size_t>(castlePartIndex)];
    if (part.destroyed) return;
    part.destroyed = true;
    engine::SceneObject* intact = part.castlePart.get();
    if (!intact) return;
    if (BattleEvents::listening())
        BattleEvents::emit("castle part fell", {{"part", intact->name()}, {"side", sideName(mastersCastle())}});
    if (part.fractured)
        wearSideColours(engine().place(part.fractured, intact->position(), intact->rotation()), mastersCastle());
    // Its ground opens at once: on the master client, whose units walk, the walk mesh is baked
    // again without it, so that units reach the parts behind it instead of halting at a gone wall.
    intact->setActive(false);
    engine().objects().remove(*intact);
    if (master) bakeWalkMeshAgain();
}

void CastleMultiplayer::writeState(rooms::StreamWriter& out) {
    if (master && ownCastle()) wire::writeCastleTotals(out, {masterCastleStrength, clientCastleStrength});
}

void CastleMultiplayer::readState(rooms::StreamReader& in, const rooms::views::Origin& from) {
    if (!from.fromMaster) {
        if (rooms::views::RoomService* service = roomServiceOf(*this))
            service->remoteCalls().refusals().refuse(from, "castle stream", "only the master client streams castles");
        return;
    }
    if (master || !mastersCastle()) return;  // only the client's copy of the master client's castle follows it
    const wire::CastleTotals totals = wire::readCastleTotals(in);
    const float now = static_cast<float>(engine().time().time);
    if (masterCastleStrengthStart == 0) {
        masterCastleStrengthStart = masterCastleStrength = totals.masterCastleStrength;
        clientCastleStrengthStart = clientCastleStrength = totals.clientCastleStrength;
    } else if (lastSerializeTime != 0 && now > lastSerializeTime) {
        strengthbarSpeedMaster = (lastMasterCastleStrength - totals.masterCastleStrength) / (now - lastSerializeTime);
        strengthbarSpeedClient = (lastClientCastleStrength - totals.clientCastleStrength) / (now - lastSerializeTime);
    }
    lastSerializeTime = now;
    lastMasterCastleStrength = totals.masterCastleStrength;
    lastClientCastleStrength = totals.clientCastleStrength;
}
}  // namespace game::online
