/*
 * Turns a live battle into a plain snapshot for deciding, and turns the decided action back into
 * queued pointer input. Reading starts from one castle: its own fields supply gold, prices and
 * bomb state, while units are looked up by tag and kept only where they show on screen. Acting
 * goes the other way, from a world point to a screen point to clicks and waits appended to the
 * shared script. Each action checks its targets before it queues anything, so a false result
 * leaves the script as it was.
 */
#include "game/online/autoplay/online_driver.hpp"

#include <algorithm>

#include "game/common/autoplay/screen_point.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/unit.hpp"

namespace game::online {
namespace {
using Kind = autoplay::PlayerAction::Kind;

// Appends to the list without clearing it. An object with the tag but no Unit component still
// counts as seen, with an empty type and zero health.
void lookAt(engine::Engine& engine, const std::string& tag, std::vector<SeenUnit>& into) {
    for (const engine::SceneObject* o : engine.objects().findAllWithTag(tag)) {
        const auto at = autoplay::screenPointOf(engine, o->position());
        if (!at || autoplay::overInterface(engine, *at)) continue;  // only what the player can see
        const Unit* unit = o->get<Unit>();
        into.push_back({o->position(), unit ? unit->unitType : "", unit ? unit->health : 0});
    }
}

const CastleMultiplayer* otherCastle(engine::Engine& engine, const CastleMultiplayer& own) {
    for (engine::Component* c : engine.objects().findAllOfType(engine::typeId<CastleMultiplayer>()))
        if (c != &own) return static_cast<const CastleMultiplayer*>(c);
    return nullptr;
}
}  // namespace

OnlineView onlineViewOf(engine::Engine& engine, const CastleMultiplayer& castle) {
    OnlineView v;
    v.battleSeconds = castle.battleDuration;
    v.gold = castle.gold;
    v.maxGold = castle.maxGold;
    // A slot without a button gets -1 instead of being skipped, so that an index into prices is
    // also an index into the castle's troops.
    for (const Troop& t : castle.troops) v.prices.push_back(t.button ? t.troopCosts : -1);
    v.bombCharged = castle.bombProgress >= 1;  // the bar turns cyan
    // The range is taken as the width of the blast: a bombRange of 10 gives a radius of 5.
    v.bombRadius = castle.bombRange * 0.5f;
    v.ownHalfOnly = castle.ownHalfOnly;
    lookAt(engine, castle.master ? castle.masterClientUnit : castle.clientUnit, v.own);
    lookAt(engine, castle.master ? castle.clientUnit : castle.masterClientUnit, v.enemies);
    v.ownCastle = castle.object().position();
    const CastleMultiplayer* other = otherCastle(engine, castle);
    // With no second castle in the scene, the enemy's place is mirrored across x = 0: an own
    // castle at (-40, 2, 5) gives (40, 0, 5).
    v.enemyCastle = other ? other->object().position() : engine::Vec3(-v.ownCastle.x, 0, v.ownCastle.z);
    // The bars' figures, as the master client's castle keeps them on either peer.
    const CastleMultiplayer* masters = castle.mastersCastle() ? &castle : other;
    // Without a castle to read from, the strengths keep their defaults and strengthsKnown is not
    // set here.
    if (masters) {
        const bool m = castle.master;
        // Strength can be below zero after a last hit; the view reports that as 0.
        v.ownStrength = std::max(0.0f, m ? masters->masterCastleStrength : masters->clientCastleStrength);
        v.enemyStrength = std::max(0.0f, m ? masters->clientCastleStrength : masters->masterCastleStrength);
        v.ownStrengthStart = m ? masters->masterCastleStrengthStart : masters->clientCastleStrengthStart;
        v.enemyStrengthStart = m ? masters->clientCastleStrengthStart : masters->masterCastleStrengthStart;
        v.strengthsKnown = true;
    }
    return v;
}

bool OnlineDriver::perform(const autoplay::PlayerAction& action) {
    switch (action.kind) {
        case Kind::placeTroop:
            return placeTroop(action);
        case Kind::dropBomb:
            return dropBomb(action);
        case Kind::moveSelected:
            return moveSelected(action);
        case Kind::none:
            break;
    }
    return false;
}

bool OnlineDriver::press(const engine::SceneObject* button) {
    const auto at = autoplay::pressPointOf(engine_, button);
    if (!at) return false;
    script_.click(*at);
    script_.wait(1);
    return true;
}

std::optional<engine::Vec2> OnlineDriver::tapPoint(const engine::Vec3& world) const {
    const auto at = autoplay::screenPointOf(engine_, world);
    if (!at || autoplay::overInterface(engine_, *at)) return std::nullopt;
    return at;
}

bool OnlineDriver::placeTroop(const autoplay::PlayerAction& action) {
    // A negative troop becomes a huge unsigned number here, so the range check below rejects it
    // too.
    const auto index = static_cast<std::size_t>(action.troop);
    if (index >= castle_.troops.size()) return false;
    const auto ground = tapPoint(action.point);
    const engine::SceneObject* button = castle_.troops[index].button.get();
    if (!ground || !autoplay::pressPointOf(engine_, button)) return false;
    // The selection is read now, while the input is being queued, not when the clicks are played.
    if (castle_.selectedUnit != action.troop) press(button);
    script_.click(*ground);
    script_.wait(2);
    return true;
}

bool OnlineDriver::dropBomb(const autoplay::PlayerAction& action) {
    const auto ground = tapPoint(action.point);
    if (!ground || !castle_.gameUI || !castle_.gameUI->bombButton) return false;
    if (!press(&castle_.gameUI->bombButton->object())) return false;
    script_.wait(1);  // the aiming light follows the pointer
    script_.click(*ground);
    script_.wait(2);
    return true;
}

// Selection mode on, a box around the own units, a right-click on the sand at the goal, and
// selection mode off again (which clears the selection; the order stands).
bool OnlineDriver::moveSelected(const autoplay::PlayerAction& action) {
    const auto seen = autoplay::screenPointTowards(engine_, action.point, 40);  // far goals: at the edge
    const auto goal = seen ? autoplay::groundNear(engine_, *seen) : std::nullopt;
    if (!goal || !castle_.gameUI || !castle_.gameUI->selectionButton) return false;
    std::vector<engine::Vec3> own;
    // The box is built from a fresh view of the visible units; the corners carried by the action
    // are not used.
    for (const SeenUnit& u : view().own) own.push_back(u.position);
    const auto box = autoplay::screenBoxAround(engine_, own, 14);
    const engine::SceneObject* selection = &castle_.gameUI->selectionButton->object();
    // The press comes last in this test because it already queues a click; a missing box must stop
    // the order before that.
    if (!box || !press(selection)) return false;
    script_.drag(box->from, box->to, 6);
    script_.wait(1);
    script_.click(*goal, 1);
    script_.wait(1);
    press(selection);
    ++moveOrders_;
    return true;
}
}  // namespace game::online
