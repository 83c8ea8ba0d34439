// The deployment manager's frame: bomb charge, gold text, what a press on the field does,
// the selection drag and box, keys, button tints and the drag-and-drop release.
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/battle/character.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/mobile.hpp"
#include "game/common/pointer_ray.hpp"
#include "game/common/primary_pointer.hpp"
#include "game/battle/selection_box.hpp"
#include "game/common/widgets.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
void CharacterManager::tick() {
    engine::InputState& input = engine().input();
    auto* ui = engine::ui::UiSystem::find(engine());
    const engine::Vec2 pointer = primaryPosition(input);
    // Only a press and the bomb's aiming look at whether the pointer is over the interface (the
    // bomb is taken up by a press or a button, never during this frame without one), so it is
    // asked only then: `overUi` is false otherwise, whatever the pointer is over.
    const bool pressed = primaryDown(input);
    const bool overUi = (pressed || isPlacingBomb) && ui && ui->isOverInterface(pointer);
    const bool touch = touchLayout();

    // 1. Bomb charge; the button works from the frame after the charge is full.
    bombChargedAtStart_ = bombProgress >= 1;
    chargeBomb(engine().timeScale() > 0 ? engine().time().delta : 0.0f);
    showDeployState();
    // 2. Gold text (made again only when the purse changed).
    if (goldText_.empty() || gold != goldInText_) {
        goldText_ = "Your Gold: " + std::to_string(gold);
        goldInText_ = gold;
    }
    setText(goldText.get(), goldText_);

    // 3-5. What the pointer strikes; a press deploys, drops or cancels the bomb; aiming.
    const std::optional<PointerHit> hit = castPointerRay(engine(), pointer);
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
    // 8-10. Own units, deselect key, selection key. The keys read the tag's list in place, at
    // the same moment as the units kept for the rest of the frame.
    unitsKept_ = false;
    if (deselectKey != engine::Key::none && input.keyPressed(deselectKey)) deselectAll();
    if (input.keyPressed(engine::Key::space)) selectCharacters();
    keepUnitsForLater(engine().objects().findAllWithTag(tags::knight));
    // 11. Buttons the purse cannot pay are grey.
    for (std::size_t i = 0; i < troops.size(); ++i) showAffordability(i);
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

// Only the selection box (while drawn) and leaving selection mode (from a button, before the
// next tick) read the units after the tick; in the other states nothing is copied.
void CharacterManager::keepUnitsForLater(const std::vector<engine::SceneObject*>& all) {
    if (selectionMode || visible) {
        knights.assign(all.begin(), all.end());
        unitsKept_ = true;
    } else {
        knights.clear();
    }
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
