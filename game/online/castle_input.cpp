// The own castle's input step: a press places a troop, drops the bomb or gives a move order;
// the selection-mode hint; the keys. Also placing itself, the side rule, selection mode and
// move orders. Input comes through the engine's input state, so a bot drives it as a player.
#include "engine/physics/physics_world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/common/battle_events.hpp"
#include "game/common/battle_texts.hpp"
#include "game/common/pointer_ray.hpp"
#include "game/common/primary_pointer.hpp"
#include "game/common/tags.hpp"
#include "game/common/widgets.hpp"
#include "game/online/box_select_units.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/no_point.hpp"
#include "game/online/mobile_multiplayer.hpp"
#include "game/online/room_access.hpp"
#include "game/online/unit.hpp"

namespace game::online {
namespace {
// Without a UI system nothing can cover the field, so the answer is false.
bool overInterface(engine::Engine& engine) {
    auto* ui = engine::ui::UiSystem::find(engine);
    return ui && ui->isOverInterface(primaryPosition(engine.input()));
}
}  // namespace

// There is no separate armed flag: the bomb is armed exactly while its range light is active.
// PlaceBomb switches the light on, and dropBomb or a mouse press on the interface switches it off.
bool CastleMultiplayer::bombArmed() const {
    return gameUI && gameUI->bombRange && gameUI->bombRange->activeSelf();
}

// The order matters within a frame. The press comes first, so a bomb dropped now begins recharging
// in bombStep and gold spent now already shows in goldStep. The keys come last, so a mode change
// by key affects presses from the next frame on. The steps use gameUI without checking it, so it
// must be set before this runs.
void CastleMultiplayer::inputStep(float delta) {
    pressStep();
    selectionHintStep(delta);
    bombStep(delta);
    goldStep();
    keyStep();
}

void CastleMultiplayer::pressStep() {
    const engine::InputState& input = engine().input();
    const bool boxOn = boxSelection && boxSelection->enabled();
    // Without the touch layout a primary press goes to TrySpawn and button 1 gives the order. With
    // the touch layout in move mode the primary press gives the order instead. Either way an order
    // needs the box component enabled.
    if (primaryDown(input) && (!touchLayout() || !MobileMultiplayer::selectionModeMove))
        TrySpawn();
    else if ((input.mouseDown(1) || primaryDown(input)) && boxOn)
        giveMoveOrder();
}

// A short press in selection mode (not a drag) reminds the player how selecting works.
void CastleMultiplayer::selectionHintStep(float delta) {
    const engine::InputState& input = engine().input();
    if (boxSelection && boxSelection->enabled()) {
        // The press restarts the clock and later frames add to it: a release after 0.2 s asks for
        // the hint, one after 0.5 s counts as a drag.
        if (primaryDown(input))
            clickTime = 0;
        else if (clickTime < 0.3f && primaryUp(input) && gameUI->selectionModeLabel &&
                 !gameUI->selectionModeLabel->activeSelf())
            startRoutine(SelectionModeHint());
    }
    clickTime += delta;
}

void CastleMultiplayer::goldStep() {
    // A maximum of zero gives an empty bar instead of a division by zero; 30 of 120 gold fills a
    // quarter.
    if (gameUI->goldBar) gameUI->goldBar->fillFraction = maxGold > 0 ? gold / maxGold : 0;
    if (gameUI->goldText) gameUI->goldText->text = shortestDecimal(gold);
}

void CastleMultiplayer::keyStep() {
    const engine::InputState& input = engine().input();
    // A key set to none is unbound and is not looked up. If both keys go down in one frame, the
    // toggle wins.
    if (toggleSelectionMode != engine::Key::none && input.keyPressed(toggleSelectionMode))
        ChangeSelectionMode();
    else if (clearSelection != engine::Key::none && input.keyPressed(clearSelection))
        ClearSelection();
}

// One press does at most one thing: place a troop, warn, or deal with an armed bomb. CanSpawn
// refuses while the bomb is armed, and that refusal is what lets the press fall through to the
// bomb part below.
void CastleMultiplayer::TrySpawn() {
    const std::optional<PointerHit> hit = castPointerRay(engine(), primaryPosition(engine().input()));
    const engine::SceneObject* struck = hit ? hit->object.get() : nullptr;
    // CanSpawn is asked last because it can start the wrong-side warning, which makes sense only
    // for a press that struck the ground.
    if (struck && struck->compareTag(tags::battleGround) && CanSpawn(hit->point.x)) {
        const Troop* troop = troopAt(selectedUnit);
        if (!troop) return;
        // Gold equal to the price is enough: 50 buys a troop that costs 50, while 49 only brings
        // the warning.
        if (gold < static_cast<float>(troop->troopCosts)) {
            startRoutine(GoldWarning());
            return;
        }
        if (spawnCircle) engine().place(spawnCircle, hit->point, engine::Quat(1, 0, 0, 0));
        const engine::Vec3 at = wire::spawnPoint(hit->point);
        // Units are created on the master client. The client sends the point and the troop index,
        // and onClientSpawn checks that index again on arrival.
        if (master) {
            SpawnUnit(at, true, selectedUnit);
        } else if (rooms::views::RoomService* service = roomServiceOf(*this)) {
            wire::send(*service, *object().get<rooms::views::RoomView>(), wire::ClientSpawn, at, selectedUnit);
        }
        // Each peer pays from its own gold at once; the client does not wait for an answer to its
        // call.
        gold -= static_cast<float>(troop->troopCosts);
        recolourTroopButtons();
        if (BattleEvents::listening())
            BattleEvents::emit("troop placed",
                               {{"troop", selectedUnit}, {"x", at.x}, {"z", at.z}, {"gold", static_cast<int>(gold)}});
        return;
    }
    if (!bombArmed()) return;
    // A press on a control must not bomb the field behind it. With a mouse it disarms the bomb
    // instead, and as bombProgress is untouched, the full charge remains.
    if (overInterface(engine())) {
        // On a phone the bomb stays armed: the finger is on a control, not aiming.
        if (!touchLayout()) gameUI->bombRange->setActive(false);
        return;
    }
    // A unit of either side may be struck as well as the ground. A press on anything else leaves
    // the bomb armed.
    if (struck && (struck->compareTag(tags::battleGround) || struck->compareTag(clientUnit) ||
                   struck->compareTag(masterClientUnit)))
        dropBomb(hit->point);
}

// More than a query: a refusal for the wrong side also starts that side's warning. The first group
// of conditions refuses silently, because there the press is meant for something else.
bool CastleMultiplayer::CanSpawn(float xPos) {
    if ((boxSelection && boxSelection->enabled()) || bombArmed() || overInterface(engine()) ||
        (touchLayout() && !MobileMultiplayer::deployMode))
        return false;
    if (!ownHalfOnly) return true;
    const float c = object().position().x;
    // For a castle at x = -20, a press at x = -2 is accepted and one at x = -1 refused; on the
    // other side the limit is mirrored.
    if ((c < 0 && xPos > -2) || (c > 0 && xPos < 2)) {
        const std::size_t which = c < 0 ? 1 : 0;
        // The list holds the right side's warning first and the left side's second; if it is too
        // short, the press is still refused, just without a message.
        if (which < gameUI->wrongSideWarnings.size()) startRoutine(WrongSideWarning(gameUI->wrongSideWarnings[which]));
        return false;
    }
    return true;
}

void CastleMultiplayer::ChangeSelectionMode() {
    if (!boxSelection) return;
    boxSelection->setEnabled(!boxSelection->enabled());
    selectionMode = boxSelection->enabled();
    if (gameUI && gameUI->selectionButton)
        gameUI->selectionButton->color = selectionMode ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
    // Units left selected would otherwise still take part in the next order after selection mode
    // is entered again.
    if (!selectionMode) {
        ClearSelection();
        if (gameUI && gameUI->boxSelectTarget) gameUI->boxSelectTarget->setActive(false);
    }
    if (engine::SceneObject* mobile = engine().objects().find("Mobile multiplayer")) {
        // ToggleDeployMode flips the mode, so it is called only while placing is on; an
        // unconditional call could switch placing on together with selection.
        if (selectionMode && MobileMultiplayer::deployMode)
            if (auto* layout = mobile->get<MobileMultiplayer>()) layout->ToggleDeployMode();
        // Set after the toggle above, so that the value chosen here is the one that stands.
        MobileMultiplayer::camEnabled = !selectionMode;
    }
}

// Goes over units of both sides without looking at their tags.
void CastleMultiplayer::ClearSelection() {
    for (engine::Component* c : engine().objects().findAllOfType(engine::typeId<Unit>()))
        static_cast<Unit*>(c)->selected = false;
}

std::vector<Unit*> CastleMultiplayer::SelectedUnits() const {
    std::vector<Unit*> chosen;
    for (engine::Component* c : engine().objects().findAllOfType(engine::typeId<Unit>()))
        if (auto* unit = static_cast<Unit*>(c); unit->selected) chosen.push_back(unit);
    return chosen;
}

void CastleMultiplayer::giveMoveOrder() {
    engine::SceneObject* marker = gameUI->boxSelectTarget.get();
    if (marker && !marker->activeSelf()) marker->setActive(true);
    const engine::Vec3 target = MousePositionInWorld(true);
    // The press struck no ground, so the units keep the targets they had.
    if (isNoPoint(target)) return;
    if (marker) marker->setPosition(target);
    const std::vector<Unit*> units = SelectedUnits();
    // The master client sets the targets directly. The client names its units by room id, since
    // its own pointers mean nothing on the other peer.
    if (master) {
        for (Unit* unit : units) unit->clickedPosition = target;
        return;
    }
    std::vector<int> ids;
    // A unit without a room view has no id the master client could look up, so it is left out.
    for (const Unit* unit : units)
        if (const auto* view = unit->object().get<rooms::views::RoomView>()) ids.push_back(view->id());
    if (rooms::views::RoomService* service = roomServiceOf(*this))
        wire::send(*service, *object().get<rooms::views::RoomView>(), wire::MoveSelectedRPC, target, ids);
}

// Reached through onMoveSelectedRPC, which has already refused orders naming units that are not
// the client's. Ids that no longer lead to an object are skipped here, and the rest of the order
// is carried out.
void CastleMultiplayer::MoveSelectedRPC(engine::Vec3 targetPosition, std::vector<int> ids) {
    const rooms::views::RoomService* service = roomServiceOf(*this);
    if (!service) return;
    for (const int id : ids)
        if (engine::SceneObject* o = service->objectOf(id))
            if (Unit* unit = o->get<Unit>()) unit->clickedPosition = targetPosition;
}

// The zero vector stands for no usable hit, so callers test the result with isNoPoint before using
// it. Move orders accept only the ground; the bomb's light may also rest on a unit.
engine::Vec3 CastleMultiplayer::MousePositionInWorld(bool groundOnly) {
    const std::optional<PointerHit> hit = castPointerRay(engine(), primaryPosition(engine().input()));
    const engine::SceneObject* struck = hit ? hit->object.get() : nullptr;
    if (!struck) return {0, 0, 0};
    const bool ground = struck->compareTag(tags::battleGround);
    const bool unit = struck->compareTag(clientUnit) || struck->compareTag(masterClientUnit);
    if (ground || (unit && !groundOnly)) return hit->point;
    return {0, 0, 0};
}

engine::Routine CastleMultiplayer::GoldWarning() {
    engine::SceneObject* warning = gameUI->goldWarning.get();
    // A warning already showing is left alone, so quick repeated presses do not each start a
    // timer.
    if (!warning || warning->activeSelf()) co_return;
    warning->setActive(true);
    co_await engine::seconds(2);
    // The interface may be gone after two seconds, so the reference is checked afresh and the
    // pointer from before the wait is not used.
    if (gameUI && gameUI->goldWarning) gameUI->goldWarning->setActive(false);
}

// The reference is taken by value so that the routine keeps its own copy across the wait.
engine::Routine CastleMultiplayer::WrongSideWarning(engine::ObjRef warning) {
    if (!warning) co_return;
    warning->setActive(true);
    co_await engine::seconds(1);
    if (warning) warning->setActive(false);
}

engine::Routine CastleMultiplayer::SelectionModeHint() {
    engine::SceneObject* hint = gameUI->selectionModeLabel.get();
    if (!hint) co_return;
    hint->setActive(true);
    co_await engine::seconds(1);
    if (gameUI && gameUI->selectionModeLabel) gameUI->selectionModeLabel->setActive(false);
}
}  // namespace game::online
