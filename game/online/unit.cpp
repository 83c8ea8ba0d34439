#include "game/online/unit.hpp"

#include "engine/render/camera.hpp"
#include "game/online/archer.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/room_access.hpp"
#include "game/online/side_colours.hpp"

namespace game::online {
void Unit::describe(engine::Registry& registry) {
    auto type = registry.add<Unit>("Unit");
    type.field("health", &Unit::health)
        .field("damage", &Unit::damage)
        .field("minAttackDistance", &Unit::minAttackDistance)
        .field("castleStoppingDistance", &Unit::castleStoppingDistance)
        .field("dieEffect", &Unit::dieEffect)
        .field("healthBar", &Unit::healthBar)
        .field("masterClientColor", &Unit::masterClientColor)
        .field("clientColor", &Unit::clientColor)
        .field("unitType", &Unit::unitType)
        .field("selectedObject", &Unit::selectedObject)
        .field("wizard", &Unit::wizard)
        .field("spawnEffect", &Unit::spawnEffect)
        .field("skeletonCount", &Unit::skeletonCount)
        .field("skeletonDelay", &Unit::skeletonDelay);
    wire::describeSideTags(type);
}

// Settled at creation, before any stream message can reach the unit: whether it reads an arrow
// force, and where a client's copy glides from.
void Unit::onCreate() {
    const rooms::views::RoomService* service = roomServiceOf(*this);
    master = service && service->client().isMasterClient();
    archer = object().get<Archer>() != nullptr;
    position = lastPosition = object().position();
    rotation = object().rotation();
}

void Unit::onFirstActive() {
    anims.clear();
    object().getAllInChildren(anims, true);
    agent = object().get<engine::PathAgent>();
    startHealth = health;
    if (!master) {
        startRoutine(clientStart());
        return;
    }
    if (refusedAsMadeElsewhere()) return;
    if (agent) defaultStoppingDistance = agent->stoppingDistance;
    if (rooms::views::RoomService* service = roomServiceOf(*this))
        wire::send(*service, *object().get<rooms::views::RoomView>(), wire::SetLocalState, !local);
    setColorAndTags();
    if (wizard) startRoutine(burstLoop());
}

// Units are the master client's to make. One that another peer made itself (a troop free of
// gold, streamed by its maker, that this peer could never take away at its death) is taken away
// everywhere before it fights.
bool Unit::refusedAsMadeElsewhere() {
    rooms::views::RoomService* service = roomServiceOf(*this);
    const auto* view = object().get<rooms::views::RoomView>();
    if (!service || !view || view->id() == 0 || view->isMine()) return false;
    service->remoteCalls().refusals().refuse({.sender = view->owner()}, "a unit", "only the master client makes units");
    service->remove(object());
    return true;
}

engine::Routine Unit::clientStart() {
    co_await engine::seconds(1);
    clientStarted = true;
    if (agent) agent->setEnabled(false);
}

void Unit::SetLocalState(bool isLocal) {
    local = isLocal;
    setColorAndTags();
}

void Unit::setColorAndTags() {
    const bool ours = masterSide();
    if (healthBar) healthBar->color = ours ? masterClientColor : clientColor;
    attackTag = unitTag(!ours);
    castleAttackTag = castlePartTag(!ours);
    object().setTag(unitTag(ours));
    wearSideColours(object(), ours);
}

bool Unit::attackingNow() const {
    return !anims.empty() && anims.front()->getBool("Attacking");
}

void Unit::tick() {
    const float delta = engine().time().delta;
    if (!master && clientStarted)
        followStream(delta);
    else
        fightingLogic(delta);
    showHealthBar();
    if (selectedObject && selectedObject->activeSelf() != selected) selectedObject->setActive(selected);
}

void Unit::showHealthBar() {
    if (!healthBar) return;
    healthBar->fillFraction = startHealth > 0 ? health / startHealth : 0;
    // The bar's panel turned towards the camera; its canvas lies flat in the picture once the
    // frame's motion is done (the layout turns it).
    engine::SceneObject* panel = &healthBar->object();
    for (int i = 0; i < 3 && panel; ++i) panel = panel->parent();
    const engine::Camera* camera = engine::Camera::main(engine());
    if (panel && camera) panel->lookAt(object().position() * 2.0f - camera->object().position());
}

// The castle of the unit's own side takes the unit away and counts it. When that castle has
// fallen, this peer's own castle does (on the master client it owns every unit).
void Unit::Die() {
    const std::string& ownParts = local ? masterClientCastle : clientCastle;
    engine::SceneObject* part = ownParts.empty() ? nullptr : engine().objects().findWithTag(ownParts);
    CastleMultiplayer* castle = part ? castleOf(*part) : nullptr;
    if (!castle && CastleMultiplayer::LocalCastle) castle = CastleMultiplayer::LocalCastle->get<CastleMultiplayer>();
    if (castle) castle->DestroyUnit(object(), unitType, dieEffect);
}
}  // namespace game::online
