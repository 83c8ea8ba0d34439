#include "game/battle/character_manager.hpp"

#include <fmt/format.h>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/battle/battle_events.hpp"
#include "game/battle/button_stats.hpp"
#include "game/battle/character.hpp"
#include "game/battle/effect_placement.hpp"
#include "game/battle/mobile.hpp"
#include "game/battle/pointer_ray.hpp"
#include "game/battle/primary_pointer.hpp"
#include "game/battle/selection_box.hpp"
#include "game/battle/widgets.hpp"
#include "game/common/pref_keys.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
int CharacterManager::gold = 0;
int CharacterManager::startGold = 500;
bool CharacterManager::selectionMode = false;
engine::ObjRef CharacterManager::target;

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

void CharacterManager::aimBomb(const engine::Vec3& at) {
    bombRange->setPosition({at.x, 75, at.z});
    if (auto* light = bombRange->get<engine::Light>()) light->spotAngle = BombRange;
    bombRange->setActive(true);
}

void CharacterManager::onFirstActive() {
    if (target) target->setActive(false);
    setPointerImage(cursorTexture);
    gold = startGold;
    addedGoldText->setActive(false);
    goldWarning->setActive(false);
    callRepeating("AddGold", 1.0f, 5.0f);
    bombRange->setActive(false);
    isPlacingBomb = false;
}

const Troop* CharacterManager::selectedTroop() const {
    if (selectedUnit < 0 || selectedUnit >= static_cast<int>(troops.size())) return nullptr;
    return &troops[static_cast<std::size_t>(selectedUnit)];
}

int CharacterManager::selectedPrice() const {
    const Troop* t = selectedTroop();
    return t ? t->troopCosts : 0;
}

std::string CharacterManager::buttonText(int price, float damage, float lives) {
    return fmt::format("Price: {}\n Damage: {}\n Lives: {}", price, damage, lives);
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
    if (goldWarning->activeSelf()) co_return;
    goldWarning->setActive(true);
    co_await engine::seconds(2.0f);
    goldWarning->setActive(false);
}

void CharacterManager::placeBomb() {
    isPlacingBomb = true;
}

void CharacterManager::chargeBomb(float delta) {
    if (bombProgress < 1)
        bombProgress += delta * bombLoadingSpeed;
    else
        bombProgress = 1;
}

void CharacterManager::handlePress(const std::optional<PointerHit>& hit, bool overUi) {
    if (gold < selectedPrice() && !overUi) startRoutine(GoldWarning());
    if (!hit || !hit->object) return;
    const bool onGround = hit->object->compareTag(tags::battleGround);
    const bool deployAllowed = !touchLayout() || Mobile::deployMode;
    if (onGround && !selectionMode && !isPlacingBomb && !overUi && gold >= selectedPrice() && deployAllowed)
        CreateUnit(*hit);
    if (isPlacingBomb && !overUi) {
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
    const engine::Quat turn = templatePrototype(troop.deployableTroops)->localRotation();
    engine::SceneObject& unit = engine().place(troop.deployableTroops, hit.point, turn);
    if (newUnitEffect) {
        const engine::Vec3 n =
            glm::length(hit.normal) > 1e-6f ? glm::normalize(hit.normal) : engine::Vec3(0, 1, 0);
        const engine::Vec3 up = std::abs(n.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
        placeEffect(engine(), newUnitEffect, hit.point, glm::quatLookAtLH(n, up));
    }
    unit.setParent(characterParent.get());
    gold -= troop.troopCosts;
    for (engine::Component* c : engine().objects().findAllOfType(engine::typeId<Character>()))
        static_cast<Character*>(c)->findCurrentTarget();
    if (BattleEvents::listening())
        BattleEvents::emit("troop placed",
                           {{"troop", selectedUnit}, {"x", hit.point.x}, {"z", hit.point.z}, {"gold", gold}});
}

void CharacterManager::dropBomb(const engine::Vec3& at) {
    if (bombExplosion) placeEffect(engine(), bombExplosion, at, engine::Quat(1, 0, 0, 0));
    bombProgress = 0;
    isPlacingBomb = false;
    bombRange->setActive(false);
    int struck = 0;
    for (engine::SceneObject* e : engine().objects().findAllWithTag(tags::enemy)) {
        if (glm::distance(e->position(), at) > BombRange * 0.5f) continue;
        if (Character* c = e->get<Character>()) c->lives = 0;
        ++struck;
    }
    if (BattleEvents::listening())
        BattleEvents::emit("bomb dropped", {{"x", at.x}, {"z", at.z}, {"enemies", struck}});
}

void CharacterManager::deselectAll() {
    for (engine::SceneObject* k : knights) {
        Character* c = k->get<Character>();
        if (!c) continue;
        c->selected = false;
        if (c->selectedObject) c->selectedObject->setActive(false);
    }
}

void CharacterManager::selectCharacters() {
    selectionMode = !selectionMode;
    const bool touch = touchLayout();
    if (!selectionMode) {
        setColor(selectButton.get(), {1, 1, 1, 1});
        setPointerImage(cursorTexture);
        deselectAll();
        if (target) target->setActive(false);
        if (touch) Mobile::camEnabled = true;
        return;
    }
    setColor(selectButton.get(), {1, 0, 0, 1});
    setPointerImage(cursorTexture1);
    if (touch) {
        if (Mobile::deployMode)
            if (Mobile* m = engine().objects().find("Mobile")->get<Mobile>()) m->toggleDeployMode();
        Mobile::camEnabled = false;
    }
}

void CharacterManager::selectUnit(int unit) {
    if (highlightSelectedButton) {
        for (std::size_t i = 0; i < troops.size(); ++i)
            if (troops[i].button)
                if (auto* outline = troops[i].button->get<engine::ui::Outline>())
                    outline->setEnabled(static_cast<int>(i) == unit);
    }
    selectedUnit = unit;
    const Troop* troop = selectedTroop();
    if (mobileDragInput && !isPlacingBomb && troop && gold >= troop->troopCosts) startDragPreview(*troop);
}

void CharacterManager::startDragPreview(const Troop& troop) {
    if (!troop.button) return;
    auto* ui = engine::ui::UiSystem::find(engine());
    engine::SceneObject* root = ui ? ui->canvasObjectOf(*troop.button) : nullptr;
    if (dragPreview) engine().objects().remove(*dragPreview);
    engine::SceneObject& preview = engine().objects().copy(*troop.button, root);
    preview.setName("Drag preview");
    if (auto* from = troop.button->get<engine::ui::LayoutRect>())
        if (auto* rect = preview.get<engine::ui::LayoutRect>()) {
            const float side = static_cast<float>(dragPreviewSize);
            rect->setAnchors({0, 0}, {0, 0});
            rect->size = originalPreviewSize ? from->sizeOnCanvas() : engine::Vec2(side, side);
            rect->setScreenPosition(from->screenPosition());
        }
    if (auto* stats = preview.get<buttonStats>()) engine().objects().removeComponentNow(*stats);
    if (auto* b = preview.get<engine::ui::Button>()) engine().objects().removeComponentNow(*b);
    // The preview under the finger must not count as interface when the drag is released.
    preview.add<engine::ui::GroupOpacity>().blocksPointer = false;
    dragPreview = preview;
    canDrag = true;
}
}  // namespace game::battle

namespace game::battle {
void CharacterManager::addCharacterButtons() {
    auto& store = engine().preferences();
    const bool shop = engine().objects().findIncludingInactive("Unit shop") != nullptr;
    for (std::size_t i = 0; i < troops.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool locked = index != 0 && store.getInt(prefs::unit(index)) != 1;
        if (shop && locked) continue;
        engine::SceneObject* row = (index <= 9 ? characterList : characterList2).get();
        const std::size_t placedInRow = row ? row->children().size() : 0;
        engine::SceneObject& b = engine().objects().copy(*templatePrototype(button), row);
        // The rows have no layout of their own: each button goes right of the ones before.
        if (auto* rect = b.get<engine::ui::LayoutRect>())
            rect->offset.x += static_cast<float>(placedInRow) * (rect->size.x + 6.0f);
        if (auto* outline = b.get<engine::ui::Outline>()) {
            outline->color = buttonHighlight;
            outline->setEnabled(index == 0 && highlightSelectedButton);
        }
        if (auto* image = imageOf(&b)) image->sprite = troops[i].buttonImage;
        b.setName(std::to_string(index));
        if (const Character* unit = templatePrototype(troops[i].deployableTroops)->get<Character>())
            setText(&b, buttonText(troops[i].troopCosts, unit->damage, unit->lives));
        troops[i].button = b;
    }
}

engine::SceneObject* CharacterManager::templatePrototype(const engine::TemplateRef& t) {
    return t.prototype ? t.prototype : &engine().templates().get(t.name);
}
}  // namespace game::battle

namespace game::battle {
void CharacterManager::tick() {
    engine::InputState& input = engine().input();
    auto* ui = engine::ui::UiSystem::find(engine());
    const engine::Vec2 pointer = primaryPosition(input);
    const bool overUi = ui && ui->isOverInterface(pointer);
    const bool touch = touchLayout();

    // 1. Bomb charge; the button works from the frame after the charge is full.
    bombChargedAtStart_ = bombProgress >= 1;
    chargeBomb(engine().timeScale() > 0 ? engine().time().delta : 0.0f);
    showDeployState();
    // 2. Gold text.
    setText(goldText.get(), "Your Gold: " + std::to_string(gold));

    // 3-5. What the pointer strikes; a press deploys, drops or cancels the bomb; aiming.
    const std::optional<PointerHit> hit = castPointerRay(engine(), pointer);
    const bool pressed = primaryDown(input);
    if (pressed) handlePress(hit, overUi);
    if (hit && isPlacingBomb && !overUi) aimBomb(hit->point);

    // 6, 7. Selection drag.
    if (pressed && selectionMode && !isPlacingBomb && (!touch || !Mobile::selectionModeMove)) {
        mouseDownPos = pointer;
        visible = true;
        isDown = true;
    }
    if (isDown) {
        mouseLastPos = pointer;
        if (primaryUp(input)) {
            visible = false;
            isDown = false;
        }
    }
    // 8-10. Own units, deselect key, selection key.
    const auto& all = engine().objects().findAllWithTag(tags::knight);
    knights.assign(all.begin(), all.end());
    if (deselectKey != engine::Key::none && input.keyPressed(deselectKey)) deselectAll();
    if (input.keyPressed(engine::Key::space)) selectCharacters();
    // 11. Buttons the purse cannot pay are grey.
    for (const Troop& t : troops)
        if (t.button)
            setColor(t.button.get(),
                     gold < t.troopCosts ? engine::Color{0.7f, 0.7f, 0.7f, 1} : engine::Color{1, 1, 1, 1});
    // 12. Releasing a dragged troop places it where it was let go.
    const bool touchOverUi = input.touchCount() > 0 && ui && ui->isOverInterface(input.touch(0).position);
    if (primaryUp(input) && mobileDragInput && canDrag) {
        canDrag = false;
        if (dragPreview) engine().objects().remove(*dragPreview);
        if (hit && input.touchCount() > 0 && !touchOverUi) CreateUnit(*hit);
    }
    // 13. The drag preview follows the pointer.
    if (primaryHeld(input) && canDrag && dragPreview) followDrag(touchOverUi);
}

void CharacterManager::showDeployState() {
    const bool full = bombProgress >= 1;
    if (auto* bar = imageOf(bombLoadingBar.get())) {
        bar->color = full ? engine::Color{0, 1, 1, 1} : engine::Color{1, 0, 0, 1};
        bar->fillFraction = bombProgress;
    }
    if (bombButton)
        if (auto* b = bombButton->get<engine::ui::Button>()) b->interactable = bombChargedAtStart_;
}

void CharacterManager::followDrag(bool touchOverUi) {
    if (auto* rect = dragPreview->get<engine::ui::LayoutRect>())
        rect->setScreenPosition(primaryPosition(engine().input()));
    if (auto* image = imageOf(dragPreview.get())) image->color.a = touchOverUi ? 0.0f : 1.0f;
}

void CharacterManager::onInterface() {
    if (!visible) return;
    const float h = engine().screenSize().y;
    const SelectionBox box = selectionBox(mouseDownPos, mouseLastPos, h);
    engine::ui::box({{box.x, box.y}, {box.width, box.height}}, rectangleStyle);
    const engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return;
    for (engine::SceneObject* k : knights) {
        if (!k->live()) continue;
        const engine::Vec3 p = camera->worldToScreenPoint(k->position());
        if (p.z < 0 || !box.contains({p.x, p.y}, h)) continue;
        Character* c = k->get<Character>();
        if (!c) continue;
        c->selected = true;
        if (c->selectedObject) c->selectedObject->setActive(true);
    }
}
}  // namespace game::battle
