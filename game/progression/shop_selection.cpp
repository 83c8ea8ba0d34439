// The shop's chosen troop type: its fighting values, its unlock state, and buying it.
#include <fmt/format.h>

#include "engine/nav/path_agent.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/outline.hpp"
#include "game/battle/character.hpp"
#include "game/common/widgets.hpp"
#include "game/common/pref_keys.hpp"
#include "game/progression/shop.hpp"

namespace game::progression {
namespace {
// A label the scene leaves unset is skipped.
void setLabel(const engine::Ref<engine::ui::Label>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// The unit behaviour of a troop template: on its root, or else on its first child.
const battle::Character* characterOf(const engine::SceneObject& proto) {
    if (const auto* c = proto.get<battle::Character>()) return c;
    const auto& children = proto.children();
    return children.empty() ? nullptr : children.front()->get<battle::Character>();
}

// The tint and text are written even when the object has no Button; a null object is ignored.
void showButton(engine::SceneObject* object, bool interactable, const engine::Color& tint,
                std::string_view text) {
    if (!object) return;
    if (auto* button = object->get<engine::ui::Button>()) button->interactable = interactable;
    setColor(object, tint);
    setText(object, text);
}
}  // namespace

// Makes a type the chosen one and redraws what depends on it. An index outside the troop list
// leaves the earlier choice in place: with three troops, -1 and 3 are both ignored.
void Shop::changeSelection(int unit, engine::SceneObject* button) {
    if (!manager || unit < 0 || unit >= static_cast<int>(manager->troops.size())) return;
    selected = unit;
    selectedButton = button;
    highlightOnly(button);
    showFightingValues(unit);
    showUnlockState(unit);
}

void Shop::highlightOnly(engine::SceneObject* button) {
    std::vector<engine::ui::Outline*> outlines;
    object().getAllInChildren<engine::ui::Outline>(outlines);
    // The unit buttons too, wherever the panel sits and whether it is shown or not.
    for (const engine::ObjRef& b : unitButtons_)
        if (b)
            if (auto* outline = b->get<engine::ui::Outline>()) outlines.push_back(outline);
    // Switch all of them off before lighting one, as the chosen button's outline is in the list
    // too. An outline collected twice is merely disabled twice.
    for (engine::ui::Outline* outline : outlines) outline->setEnabled(false);
    if (button)
        if (auto* outline = button->get<engine::ui::Outline>()) outline->setEnabled(true);
}

void Shop::showFightingValues(int unit) {
    const engine::TemplateRef& t = manager->troops[static_cast<std::size_t>(unit)].deployableTroops;
    // The values are read from the template itself, so no unit has to be spawned; the name lookup
    // serves references without a prototype.
    const engine::SceneObject* proto = t.prototype ? t.prototype : &engine().templates().get(t.name);
    setLabel(unitNameLabel, proto->name());
    const battle::Character* character = characterOf(*proto);
    if (!character) return;
    // The default format gives the shortest form, so 12.5 stays "12.5" and a speed of 4.0 becomes
    // "4".
    setLabel(damageLabel, fmt::format("{}", character->damage));
    setLabel(healthLabel, fmt::format("{}", character->lives));
    setLabel(rangeLabel, fmt::format("{}", character->minAttackDistance));
    // Taken from the object that carries the Character, which may be the template's first child
    // and not its root.
    const auto* agent = character->object().get<engine::PathAgent>();
    setLabel(speedLabel, agent ? fmt::format("{}", agent->speed) : "-");
}

// Type 0 and any type with a non-zero stored key are unlocked before price or gems are looked at.
// Otherwise a price of 50 is locked at 49 gems and unlockable at 50, and a type without a price
// stays locked.
UnlockState Shop::unlockState(int unit) {
    if (unit == 0 || engine().preferences().getInt(prefs::unit(unit)) != 0) return UnlockState::unlocked;
    const std::optional<int> cost = price(unit);
    return cost && storedGems() >= *cost ? UnlockState::unlockable : UnlockState::locked;
}

void Shop::showUnlockState(int unit) {
    const UnlockState state = unlockState(unit);
    if (state == UnlockState::unlocked) {
        showButton(unlockButton.get(), false, unlockedColor, "Unlocked");
        if (unitPrice) unitPrice->setActive(false);
        return;
    }
    if (state == UnlockState::locked)
        showButton(unlockButton.get(), false, lockedColor, "Locked");
    else
        showButton(unlockButton.get(), true, unlockableColor, "Unlock unit");
    if (unitPrice) {
        // The type chosen before may have been an unlocked one, which hides the price.
        unitPrice->setActive(true);
        const std::optional<int> cost = price(unit);
        setText(unitPrice.get(), cost ? std::to_string(*cost) : "-");
    }
}

void Shop::unlock() {
    // Only a type the player can pay for: a call from elsewhere than the enabled button buys nothing.
    if (!manager || unlockState(selected) != UnlockState::unlockable) return;
    engine::PreferencesStore& store = engine().preferences();
    // The unlockable state guarantees that a price exists and that the stored gems cover it, so
    // the dereference holds and the balance ends at zero or more: 50 - 50 leaves 0.
    store.setInt(prefs::gems, storedGems() - *price(selected));
    updateGemsLabel();
    // From here on unlockState() reports unlocked, so a second call stops at the check above and
    // spends nothing.
    store.setInt(prefs::unit(selected), 1);
    if (unitPrice) unitPrice->setActive(false);
    showButton(unlockButton.get(), false, unlockedColor, "Unlocked");
    // Clears the grey that marks a locked type's button in the unit list.
    setColor(selectedButton.get(), engine::Color{1, 1, 1, 1});
}
}  // namespace game::progression
