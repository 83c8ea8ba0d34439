#include "game/battle/autoplay/battle_driver.hpp"

#include "engine/ui/button.hpp"
#include "game/common/autoplay/screen_point.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/manager.hpp"
#include "game/battle/mobile.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
namespace {
engine::Vec3 centreOfTag(engine::ObjectStore& objects, std::string_view tag) {
    const auto& all = objects.findAllWithTag(tag);
    engine::Vec3 sum{0, 0, 0};
    for (const engine::SceneObject* o : all) sum += o->position();
    return all.empty() ? sum : sum / static_cast<float>(all.size());
}
}  // namespace

BattleView BattleDriver::view() const {
    auto& objects = engine_.objects();
    BattleView v;
    v.battleSeconds = manager_.time;
    v.gold = CharacterManager::gold;
    for (const Troop& t : deployment_.troops) v.prices.push_back(t.button ? t.troopCosts : -1);
    const engine::SceneObject* bomb = deployment_.bombButton.get();
    const auto* bombButton = bomb ? bomb->get<engine::ui::Button>() : nullptr;
    v.bombCharged = bombButton && bombButton->interactable && bomb->activeInHierarchy();
    // Only what the player can see and reach: on the screen and not behind the interface.
    const auto visible = [&](const engine::Vec3& p) {
        const auto s = onScreen(p);
        return s && !overInterface(*s);
    };
    for (const engine::SceneObject* e : objects.findAllWithTag(tags::enemy))
        if (visible(e->position())) v.enemies.push_back(e->position());
    for (const engine::SceneObject* k : objects.findAllWithTag(tags::knight))
        if (visible(k->position())) v.knights.push_back(k->position());
    v.playerCastle = centreOfTag(objects, tags::playerCastle);
    v.enemyCastle = centreOfTag(objects, tags::enemyCastle);
    return v;
}

std::optional<engine::Vec2> BattleDriver::onScreen(const engine::Vec3& world) const {
    return autoplay::screenPointOf(engine_, world);
}

std::optional<engine::Vec2> BattleDriver::buttonCentre(const engine::SceneObject* object) const {
    return autoplay::pressPointOf(engine_, object);
}

bool BattleDriver::overInterface(engine::Vec2 screen) const {
    return autoplay::overInterface(engine_, screen);
}

bool BattleDriver::pressButton(std::string_view objectName) {
    const auto at = buttonCentre(engine_.objects().findIncludingInactive(objectName));
    if (!at) return false;
    script_.click(*at);
    script_.wait(1);
    return true;
}

bool BattleDriver::perform(const PlayerAction& action) {
    switch (action.kind) {
        case PlayerAction::Kind::placeTroop:
            return placeTroop(action);
        case PlayerAction::Kind::dropBomb:
            return dropBomb(action);
        case PlayerAction::Kind::moveSelected:
            return moveSelected(action);
        case PlayerAction::Kind::none:
            break;
    }
    return false;
}

bool BattleDriver::touchLayout() const {
    return engine_.objects().find("Mobile") != nullptr;
}

bool BattleDriver::placeTroop(const PlayerAction& action) {
    const auto index = static_cast<std::size_t>(action.troop);
    if (index >= deployment_.troops.size()) return false;
    const auto troopButton = buttonCentre(deployment_.troops[index].button.get());
    const auto ground = onScreen(action.point);
    if (!troopButton || !ground || overInterface(*ground)) return false;
    // On the touch layout a tap deploys only in deploy mode: a player who finds it off turns it on.
    if (touchLayout() && !Mobile::deployMode && !pressButton("Deploy units button")) return false;
    if (deployment_.selectedUnit != action.troop) {
        script_.click(*troopButton);
        script_.wait(1);
    }
    script_.click(*ground);
    script_.wait(2);
    ++troopsOrdered_;
    return true;
}

bool BattleDriver::dropBomb(const PlayerAction& action) {
    const auto bomb = buttonCentre(deployment_.bombButton.get());
    const auto ground = onScreen(action.point);
    if (!bomb || !ground || overInterface(*ground)) return false;
    script_.click(*bomb);
    script_.wait(1);
    script_.click(*ground);
    script_.wait(2);
    ++bombsOrdered_;
    return true;
}

bool BattleDriver::moveSelected(const PlayerAction& action) {
    // A goal beyond the picture (the enemy's castle far up the field) is sent towards, at the
    // picture's edge, as a player taps as far as they can see.
    const auto seen = autoplay::screenPointTowards(engine_, action.point, 40);
    const auto goal = seen ? autoplay::groundNear(engine_, *seen) : std::nullopt;
    if (!goal) return false;
    // The box around every own unit on the screen.
    std::vector<engine::Vec3> knights;
    for (const engine::SceneObject* k : engine_.objects().findAllWithTag(tags::knight)) knights.push_back(k->position());
    const auto box = autoplay::screenBoxAround(engine_, knights, 12);
    if (!box) return false;
    const engine::Vec2 lo = box->from, hi = box->to;
    if (touchLayout()) return moveSelectedByTaps(lo, hi, *goal);
    script_.key(engine::Key::space);  // selection mode on
    script_.drag(lo, hi, 6);
    script_.wait(1);
    script_.click(*goal, 1);  // a right-click sends the selected units
    script_.wait(1);
    script_.key(engine::Key::space);  // and back to placing troops
    script_.wait(1);
    ++moveOrders_;
    return true;
}

// The touch layout's way, button by button as a player taps them: select, draw the box, switch
// taps to sending, tap the goal, switch back, and deploy again (which ends the selection).
bool BattleDriver::moveSelectedByTaps(engine::Vec2 lo, engine::Vec2 hi, engine::Vec2 goal) {
    const auto at = [this](const char* name) { return buttonCentre(engine_.objects().find(name)); };
    const auto select = at("Character selection button");
    const auto tapMode = at("Switch selection mode button");
    const auto deploy = at("Deploy units button");
    if (!select || !tapMode || !deploy) return false;
    const auto tap = [this](engine::Vec2 where) {
        script_.click(where);
        script_.wait(1);
    };
    if (Mobile::selectionModeMove) tap(*tapMode);  // boxes first
    if (!CharacterManager::selectionMode) tap(*select);
    script_.drag(lo, hi, 6);
    script_.wait(1);
    tap(*tapMode);  // taps now send the selected units
    tap(goal);
    tap(*tapMode);  // back to drawing boxes
    tap(*deploy);   // deploy mode on, selection mode off
    ++moveOrders_;
    return true;
}
}  // namespace game::battle
