/*
 * Handles the pointer on a troop button: entering shows the pop-up, and leaving, pressing or
 * releasing hides it. A press also reads the button's name as a number and passes it to the
 * character manager, which is looked up at first activation if the button is set to select.
 */
#include "game/battle/button_stats.hpp"

#include <charconv>

#include "engine/ui/pointer_event.hpp"
#include "game/battle/character_manager.hpp"

namespace game::battle {
void buttonStats::describe(engine::Registry& registry) {
    registry.add<buttonStats>("buttonStats")
        .field("selectUnitOnClick", &buttonStats::selectUnitOnClick)
        .field("stats", &buttonStats::stats);
}

void buttonStats::onFirstActive() {
    if (!stats) stats = object().findChild("Stats");
    if (selectUnitOnClick) manager = engine().objects().findOfType<CharacterManager>();
}

void buttonStats::showStats(bool shown) {
    if (stats) stats->setActive(shown);
}

void buttonStats::onPointerEnter(const engine::PointerEvent&) {
    showStats(true);
}
void buttonStats::onPointerExit(const engine::PointerEvent&) {
    showStats(false);
}
void buttonStats::onPointerRelease(const engine::PointerEvent&) {
    showStats(false);
}

void buttonStats::onPointerPress(const engine::PointerEvent&) {
    showStats(false);
    if (!selectUnitOnClick || !manager) return;
    const std::string& name = object().name();
    int unit = 0;
    // from_chars stops at the first non-digit without an error, so "2b" would give 2; hence the
    // test that end reached the end of the name.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), unit);
    // A button whose name is not a troop index chooses nothing.
    if (error == std::errc() && end == name.data() + name.size()) manager->selectUnit(unit);
}
}  // namespace game::battle
