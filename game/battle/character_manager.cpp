/*
 * Runs the player's side of a battle: earning and spending gold, placing units, starting a bomb
 * drop and switching selection mode. onCreate() looks up the scene objects by name, and
 * onFirstActive() then hides the popups and fills the purse, so the lookups have to come first.
 * handlePress() turns a pointer press into a new unit, a bomb or a cancelled bomb, depending on
 * the gold, the selection mode and whether a bomb is being placed. Placing a unit asks the units
 * to choose their targets again, and both income and placement are reported through BattleEvents
 * when something listens.
 */
#include "game/battle/character_manager.hpp"

#include "engine/render/render_system.hpp"
#include "game/common/battle_events.hpp"
#include "game/battle/character.hpp"
#include "game/battle/effect_placement.hpp"
#include "game/battle/mobile.hpp"
#include "game/battle/retarget_batch.hpp"
#include "game/common/widgets.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
// These statics are shared by the whole class and outlive an instance, so resetClassWide() has to
// restore the same values given here.
int CharacterManager::gold = 0;
int CharacterManager::startGold = 500;
bool CharacterManager::selectionMode = false;
engine::ObjRef CharacterManager::target;

void CharacterManager::resetClassWide() {
    gold = 0;
    startGold = 500;
    selectionMode = false;
    target.reset();
}

void CharacterManager::describe(engine::Registry& registry) {
    registry.add<CharacterManager>("CharacterManager")
        .field("troops", &CharacterManager::troops)
        .field("button", &CharacterManager::button)
        .field("highlightSelectedButton", &CharacterManager::highlightSelectedButton)
        .field("buttonHighlight", &CharacterManager::buttonHighlight)
        .field("newUnitEffect", &CharacterManager::newUnitEffect)
        .field("rectangleStyle", &CharacterManager::rectangleStyle)
        .field("cursorTexture", &CharacterManager::cursorTexture)
        .field("cursorTexture1", &CharacterManager::cursorTexture1)
        .field("bombLoadingSpeed", &CharacterManager::bombLoadingSpeed)
        .field("BombRange", &CharacterManager::BombRange)
        .field("bombExplosion", &CharacterManager::bombExplosion)
        .field("deselectKey", &CharacterManager::deselectKey)
        .field("mobileDragInput", &CharacterManager::mobileDragInput)
        .field("originalPreviewSize", &CharacterManager::originalPreviewSize)
        .field("dragPreviewSize", &CharacterManager::dragPreviewSize)
        .op("addCharacterButtons", &CharacterManager::addCharacterButtons)
        .op("selectUnit", &CharacterManager::selectUnit)
        .op("selectCharacters", &CharacterManager::selectCharacters)
        .op("placeBomb", &CharacterManager::placeBomb)
        .op("AddGold", &CharacterManager::AddGold);
}

bool CharacterManager::touchLayout() const {
    return engine().objects().find("Mobile") != nullptr;
}

void CharacterManager::onCreate() {
    auto& objects = engine().objects();
    characterParent = objects.create("Characters");
    selectButton = objects.findIncludingInactive("Character selection button");
    target = objects.findIncludingInactive("target");
    if (!touchLayout()) {
        // Drag input needs the touch layout, so without a "Mobile" object the configured value is
        // overridden.
        mobileDragInput = false;
    } else if (mobileDragInput) {
        highlightSelectedButton = false;
        for (engine::SceneObject* o : objects.liveObjects())
            if (o->compareTag(tags::mobileUnitsButton)) o->setActive(true);
    }
    characterList = objects.findIncludingInactive("Character buttons");
    characterList2 = objects.findIncludingInactive("Character buttons2");
    goldText = objects.findIncludingInactive("gold text");
    addedGoldText = objects.findIncludingInactive("added gold text");
    goldWarning = objects.findIncludingInactive("gold warning");
    bombLoadingBar = objects.findIncludingInactive("Loading bar");
    bombButton = objects.findIncludingInactive("Bomb button");
    bombRange = objects.findIncludingInactive("Bomb range");
}

void CharacterManager::setPointerImage(const engine::SpriteRef& image) {
    if (auto* render = engine().system<engine::RenderSystem>())
        render->screen().setPointerImage(image, {0, 0});
}

void CharacterManager::onFirstActive() {
    if (target) target->setActive(false);
    setPointerImage(cursorTexture);
    // Copied here rather than in onCreate(), so a startGold changed before the first active frame
    // still counts.
    gold = startGold;
    addedGoldText->setActive(false);
    goldWarning->setActive(false);
    // The string is the op name registered in describe(); the two have to stay the same.
    callRepeating("AddGold", 1.0f, 5.0f);
    bombRange->setActive(false);
    isPlacingBomb = false;
}

const Troop* CharacterManager::selectedTroop() const {
    // An index outside the list gives null, which selectedPrice() turns into a price of 0 and
    // CreateUnit() into placing nothing. The pointer refers into `troops`, so it must not be kept
    // across a change to that vector.
    if (selectedUnit < 0 || selectedUnit >= static_cast<int>(troops.size())) return nullptr;
    return &troops[static_cast<std::size_t>(selectedUnit)];
}

int CharacterManager::selectedPrice() const {
    const Troop* t = selectedTroop();
    return t ? t->troopCosts : 0;
}

void CharacterManager::AddGold() {
    gold += 100;
    startRoutine(AddedGoldText());
    if (BattleEvents::listening()) BattleEvents::emit("gold added", {{"amount", 100}, {"gold", gold}});
}

engine::Routine CharacterManager::AddedGoldText() {
    addedGoldText->setActive(true);
    co_await engine::seconds(0.7f);
    addedGoldText->setActive(false);
}

engine::Routine CharacterManager::GoldWarning() {
    // The visible label doubles as the "already running" mark: a press 1.5 seconds into a warning
    // starts no second one, and the label still goes away at 2 seconds.
    if (goldWarning->activeSelf()) co_return;
    goldWarning->setActive(true);
    co_await engine::seconds(2.0f);
    goldWarning->setActive(false);
}

void CharacterManager::handlePress(const std::optional<PointerHit>& hit, bool overUi) {
    // Comes before the hit test, so a press that strikes nothing still warns about missing gold.
    if (gold < selectedPrice() && !overUi) startRoutine(GoldWarning());
    if (!hit || !hit->object) return;
    const bool onGround = hit->object->compareTag(tags::battleGround);
    const bool deployAllowed = !touchLayout() || Mobile::deployMode;
    // Gold equal to the price is enough: 500 gold buys a troop costing 500 and leaves 0. Because
    // this needs isPlacingBomb to be false and the drop below needs it true, one press can't do
    // both.
    if (onGround && !selectionMode && !isPlacingBomb && !overUi && gold >= selectedPrice() && deployAllowed)
        CreateUnit(*hit);
    if (isPlacingBomb && !overUi) {
        // Any object struck will do for a bomb, whereas cancelling below needs a press over the UI
        // with the battle ground behind it.
        dropBomb(hit->point);
    } else if (onGround && isPlacingBomb && overUi) {
        isPlacingBomb = false;
        bombRange->setActive(false);
    }
}

void CharacterManager::CreateUnit(const PointerHit& hit) {
    const Troop* chosen = selectedTroop();
    if (!chosen) return;  // a troop index no list entry has places nothing
    const Troop& troop = *chosen;
    // Keeps the rotation set in the troop's template instead of turning the unit to the ground's
    // slope.
    const engine::Quat turn = templatePrototype(troop.deployableTroops)->localRotation();
    engine::SceneObject& unit = engine().place(troop.deployableTroops, hit.point, turn);
    if (newUnitEffect) {
        // A normal of almost zero length can't be normalized without dividing by about zero, so
        // straight up stands in for it.
        const engine::Vec3 n =
            glm::length(hit.normal) > 1e-6f ? glm::normalize(hit.normal) : engine::Vec3(0, 1, 0);
        // A look rotation is undefined when its direction is parallel to the up vector. On flat
        // ground the normal is (0, 1, 0), its y of 1 exceeds 0.99, and the z axis serves as up
        // instead.
        const engine::Vec3 up = std::abs(n.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
        placeEffect(engine(), newUnitEffect, hit.point, glm::quatLookAtLH(n, up));
    }
    unit.setParent(characterParent.get());
    // Paid before the event is emitted, so listeners get the remaining gold: 500 less a cost of
    // 150 is reported as 350.
    gold -= troop.troopCosts;
    retargetBatch(engine()).requestAll(engine(), nullptr);
    if (BattleEvents::listening())
        BattleEvents::emit("troop placed",
                           {{"troop", selectedUnit}, {"x", hit.point.x}, {"z", hit.point.z}, {"gold", gold}});
}

const std::vector<engine::SceneObject*>& CharacterManager::ownUnits() const {
    // Returns a reference to a list held elsewhere, so use it at once rather than storing it.
    return unitsKept_ ? knights : engine().objects().findAllWithTag(tags::knight);
}

void CharacterManager::deselectAll() {
    for (engine::SceneObject* k : ownUnits()) {
        Character* c = k->get<Character>();
        if (!c) continue;
        c->selected = false;
        if (c->selectedObject) c->selectedObject->setActive(false);
    }
}

void CharacterManager::selectCharacters() {
    // Flipped first, so the code below tests the mode being entered, not the one being left.
    selectionMode = !selectionMode;
    const bool touch = touchLayout();
    if (!selectionMode) {
        setColor(selectButton.get(), {1, 1, 1, 1});
        setPointerImage(cursorTexture);
        deselectAll();
        if (target) target->setActive(false);
        // Pairs with the switch-off at the end of this method: on touch the camera is held while
        // selection mode is on.
        if (touch) Mobile::camEnabled = true;
        return;
    }
    setColor(selectButton.get(), {1, 0, 0, 1});
    setPointerImage(cursorTexture1);
    if (touch) {
        // The call is a toggle, so it is made only while deploy mode is on. `touch` is true only
        // if the same "Mobile" lookup found an object, which is why the result of find() is used
        // without a null check.
        if (Mobile::deployMode)
            if (Mobile* m = engine().objects().find("Mobile")->get<Mobile>()) m->toggleDeployMode();
        Mobile::camEnabled = false;
    }
}
}  // namespace game::battle
