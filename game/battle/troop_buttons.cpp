// The troop buttons of the deployment manager: made at the start, choosing a troop, the drag
// preview of the touch layout.
#include <fmt/format.h>

#include "engine/ui/button.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/battle/button_stats.hpp"
#include "game/battle/character.hpp"
#include "game/battle/character_manager.hpp"
#include "game/common/widgets.hpp"
#include "game/common/pref_keys.hpp"

namespace game::battle {
std::string CharacterManager::buttonText(int price, float damage, float lives) {
    return fmt::format("Price: {}\n Damage: {}\n Lives: {}", price, damage, lives);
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

// A card the purse cannot pay is grey, as the rule asks, and also veiled with its price in the
// warning colour, so that it reads as unavailable at a glance; the card's parts change only
// when the purse crosses its price.
void CharacterManager::showAffordability(std::size_t troop) {
    const Troop& t = troops[troop];
    if (!t.button) return;
    const bool affordable = gold >= t.troopCosts;
    setColor(t.button.get(), affordable ? engine::Color{1, 1, 1, 1} : engine::Color{0.7f, 0.7f, 0.7f, 1});
    if (affordable_.size() != troops.size()) affordable_.assign(troops.size(), -1);
    if (affordable_[troop] == static_cast<signed char>(affordable)) return;
    affordable_[troop] = static_cast<signed char>(affordable);
    if (engine::SceneObject* veil = t.button->findChild("Unavailable")) veil->setActive(!affordable);
    if (engine::ui::Label* price = labelOf(t.button->findChild("Price tag")))
        price->color = affordable ? engine::Color{1, 0.89f, 0.63f, 1} : engine::Color{1, 0.48f, 0.36f, 1};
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
        setText(b.findChild("Price tag"), std::to_string(troops[i].troopCosts));
        troops[i].button = b;
    }
}

engine::SceneObject* CharacterManager::templatePrototype(const engine::TemplateRef& t) {
    return t.prototype ? t.prototype : &engine().templates().get(t.name);
}
}  // namespace game::battle
