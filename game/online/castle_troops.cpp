// The castle controller's gold, troop buttons and troops: income, the buttons and their tints,
// making a troop (or a skeleton) over the room.
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/outline.hpp"
#include "game/common/battle_texts.hpp"
#include "game/common/widgets.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/room_access.hpp"
#include "game/online/side_colours.hpp"
#include "game/online/unit.hpp"

namespace game::online {
namespace {
// The troop buttons stand in two rows, the first half on top.
constexpr float buttonGap = 8;

// Uses the prototype the reference already holds and looks it up by name only when there is none.
engine::SceneObject& prototypeOf(engine::Engine& engine, const engine::TemplateRef& t) {
    return t.prototype ? *t.prototype : engine.templates().get(t.name);
}

// Without a unit the damage and health read 0, while the price still comes from the troop.
std::string troopButtonText(const Troop& troop, const Unit* unit) {
    return fmt::format("Price: {}\n Damage: {}\n Health: {}", troop.troopCosts, shortestDecimal(unit ? unit->damage : 0),
                       shortestDecimal(unit ? unit->health : 0));
}
}  // namespace

// Null for an index outside the list, -1 included, which lets SpawnUnit refuse a bad index. The
// pointer goes into the troops vector, so it must not be kept across a change of its size.
const Troop* CastleMultiplayer::troopAt(int index) const {
    if (index < 0 || index >= static_cast<int>(troops.size())) return nullptr;
    return &troops[static_cast<std::size_t>(index)];
}

void CastleMultiplayer::AddGold() {
    if (gold >= maxGold) return;
    // The last step is cut to what still fits: with a maximum of 100, 95 gold and an amount of 10,
    // only 5 is added.
    gold += std::min(goldAmount, maxGold - gold);
    recolourTroopButtons();
}

void CastleMultiplayer::makeTroopButtons() {
    if (!gameUI->button || !gameUI->characterList) return;
    const engine::SceneObject& proto = prototypeOf(engine(), gameUI->button);
    // The half is rounded up, so an odd troop goes to the top row: 5 troops give 3 per row, and
    // index 4 lands in column 1 of row 1.
    const int perRow = std::max(1, static_cast<int>((troops.size() + 1) / 2));
    for (std::size_t i = 0; i < troops.size(); ++i) {
        const int index = static_cast<int>(i);
        engine::SceneObject& b = engine().objects().copy(proto, gameUI->characterList.get());
        if (auto* rect = b.get<engine::ui::LayoutRect>()) {
            // The copy starts at the prototype's own offset, so index 0 stays there and the others
            // are shifted from it.
            rect->offset.x += static_cast<float>(index % perRow) * (rect->size.x + buttonGap);
            rect->offset.y -= static_cast<float>(index / perRow) * (rect->size.y + buttonGap);
        }
        if (auto* outline = b.get<engine::ui::Outline>()) {
            outline->color = buttonHighlight;
            outline->setEnabled(index == 0 && highlightSelectedButton);
        }
        if (auto* image = imageOf(&b)) image->sprite = sidePortrait(troops[i].buttonImage, mastersCastle());
        // The name carries the index: the click listener parses it back with std::stoi, so
        // renaming a button breaks its selection.
        b.setName(std::to_string(index));
        if (auto* button = b.get<engine::ui::Button>())
            button->addListener([self = engine::Ref<CastleMultiplayer>(this), named = b.ref()] {
                if (self && named) self->SelectUnit(std::stoi(named->name()));
            });
        // The figures come from the unit inside the troop's template, so no unit has to be made
        // first.
        const Unit* unit = prototypeOf(engine(), troops[i].deployableTroops).getInChildren<Unit>(true);
        setText(&b, troopButtonText(troops[i], unit));
        troops[i].button = b;
    }
    // Has to follow the loop, since the tint is set through the button reference each troop has
    // just received.
    recolourTroopButtons();
}

// Changes the tint only; the button stays clickable. Gold equal to the price counts as enough.
void CastleMultiplayer::recolourTroopButtons() {
    for (const Troop& troop : troops)
        setColor(troop.button.get(), gold >= static_cast<float>(troop.troopCosts) ? engine::Color{1, 1, 1, 1}
                                                                                 : engine::Color{0.7f, 0.7f, 0.7f, 1});
}

// An index that matches no button clears every outline, and it is stored all the same.
void CastleMultiplayer::SelectUnit(int unit) {
    if (highlightSelectedButton)
        for (std::size_t i = 0; i < troops.size(); ++i)
            if (troops[i].button)
                if (auto* outline = troops[i].button->get<engine::ui::Outline>())
                    outline->setEnabled(static_cast<int>(i) == unit);
    selectedUnit = unit;
}

// An index of -1 asks for the skeleton, and any other index must be in the list. Returns null when
// there is no room service, the index is bad, the template is empty or the creation fails.
engine::SceneObject* CastleMultiplayer::SpawnUnit(const engine::Vec3& position, bool masterClient, int selected) {
    rooms::views::RoomService* service = roomServiceOf(*this);
    const Troop* troop = troopAt(selected);
    const engine::TemplateRef& unitTemplate = selected == -1 ? skeleton : troop ? troop->deployableTroops : skeleton;
    if (!service || (selected != -1 && !troop) || !unitTemplate) return nullptr;
    const engine::Quat rotation = wire::unitRotation(object().rotation());
    engine::SceneObject* unit = service->instantiate(unitTemplate.name, position, rotation);
    if (!unit) {
        engine::logError("the unit '{}' could not be created over the room", unitTemplate.name);
        return nullptr;
    }
    // Comes after the check on the unit, so a failed creation shows no effect.
    if (spawnEffect) service->instantiate(spawnEffect.name, position, engine::Quat(1, 0, 0, 0));
    if (masterClient)
        if (Unit* u = unit->get<Unit>()) u->local = true;
    return unit;
}

// The master client does not check the client's gold: the client paid before it asked.
void CastleMultiplayer::ClientSpawn(engine::Vec3 position, int selected) {
    SpawnUnit(position, false, selected);
}
}  // namespace game::online
