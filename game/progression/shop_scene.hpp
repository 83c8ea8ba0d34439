/*
 * Creates the battle and shop objects directly, wires them to the Shop through its public fields
 * and finds them again by the names given here. The constructor registers the types and installs
 * the UI; build() then lays out the battle and after it the shop. The lookups dereference what
 * they find without a check, so build() has to come first. Taps go through the world at a widget's
 * screen centre rather than calling the shop.
 */
#pragma once
// A small campaign battle scene with the unit shop, built in code for the shop's tests: the
// battle manager and deployment manager with three troop types, and the shop's widgets on a
// screen canvas so that the tests tap them the way a player would.
#include <string>

#include "engine/nav/nav.hpp"
#include "engine/nav/path_agent.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/outline.hpp"
#include "game/battle/test_scene.hpp"
#include "game/common/widgets.hpp"
#include "game/progression/progression_types.hpp"
#include "game/progression/shop.hpp"

namespace game::progression::testing {
inline void registerShopScene(engine::Registry& r) {
    battle::testing::registerAll(r);
    engine::registerNavTypes(r);
    registerProgressionTypes(r);
}

// Three different tints, because the Shop's own defaults are all white and a test could not tell
// from them which state was painted.
inline const engine::Color unlockedTint{0, 1, 0, 1};
inline const engine::Color unlockableTint{1, 1, 0, 1};
inline const engine::Color lockedTint{1, 0, 0, 1};

class ShopScene {
  public:
    ShopScene() : battle(registerShopScene) { engine::ui::installUi(battle.engine()); }

    // The battle side: both castles, the named panels, and troops priced in gems by `prices`
    // (Footman, Archer, Champion; prices beyond the list are left out of the shop's table).
    void build(std::vector<int> prices) {
        battle.castlePart("Player keep", tags::playerCastle, 300, {0, 0, -40});
        battle.castlePart("Enemy keep", tags::enemyCastle, 300, {0, 0, 40});
        battle.managerScene();
        auto& d = battle.deployment();
        // The position in this list is the troop index used for prices, button names and stored
        // keys: 0 Footman, 1 Archer, 2 Champion. The arguments are damage, lives, range and speed.
        d.troops = {{troopTemplate("Footman", 10, 100, 2, 3.5f), 100, {}, {}},
                    {troopTemplate("Archer", 12.5f, 60, 25, 4), 150, {}, {}},
                    {troopTemplate("Champion", 40, 400, 3, 2.25f), 450, {}, {}}};
        d.button = battle.emptyTemplate("Troop button");
        buildShop(std::move(prices));
    }

    // Inactive objects are searched too, since the shop hides parts of its own tree.
    Shop& shop() { return *battle.objects().findIncludingInactive("Unit shop")->get<Shop>(); }
    engine::SceneObject& named(const std::string& name) {
        return *battle.objects().findIncludingInactive(name);
    }
    // The label may be a child, so asking for "Unlock button" gives the text of "Unlock caption".
    std::string text(const std::string& name) { return labelOf(&named(name))->text; }
    bool shown(const std::string& name) { return named(name).activeInHierarchy(); }
    engine::SceneObject* unitButton(int i) { return named("Button panel").findChild(std::to_string(i)); }
    engine::ui::Button& unlockButton() { return *named("Unlock button").get<engine::ui::Button>(); }
    engine::Color tintOf(const engine::SceneObject& o) { return o.get<engine::ui::Image>()->color; }
    bool highlighted(int i) { return unitButton(i)->get<engine::ui::Outline>()->enabled(); }

    // Needs a LayoutRect on the object, and a widget that is shown, for the tap to mean what a
    // player's tap does.
    void tapOn(const engine::SceneObject& o) {
        battle.world.tap(o.get<engine::ui::LayoutRect>()->screenRect().center());
    }

    battle::testing::BattleWorld battle;

  private:
    engine::TemplateRef troopTemplate(const std::string& name, float damage, float lives, float range,
                                      float speed) {
        // unitTemplate takes lives before damage, the reverse of this function: the Archer's 12.5
        // and 60 are passed on as 60 and 12.5.
        engine::TemplateRef t = battle.unitTemplate(name, tags::knight, lives, damage);
        // The shop shows this distance as the range and the PathAgent's speed as the speed;
        // without an agent it would show a dash.
        t.prototype->get<battle::Character>()->minAttackDistance = range;
        t.prototype->add<engine::PathAgent>().speed = speed;
        return t;
    }

    engine::SceneObject& widget(const std::string& name, engine::SceneObject& parent, engine::Vec2 offset,
                                engine::Vec2 size) {
        engine::SceneObject& o = battle.objects().create(name, &parent);
        auto& rect = o.add<engine::ui::LayoutRect>();
        rect.size = size;
        rect.offset = offset;
        return o;
    }
    engine::ui::Label& label(const std::string& name, engine::SceneObject& parent, engine::Vec2 offset) {
        auto& l = widget(name, parent, offset, {160, 30}).add<engine::ui::Label>();
        // Keeps the text out of hit testing. The unlock caption lies at the middle of its button,
        // exactly where tapOn taps.
        l.raycastTarget = false;
        return l;
    }

    void buildShop(std::vector<int> prices) {
        auto& objects = battle.objects();
        engine::SceneObject& canvas = objects.create("Canvas");
        canvas.add<engine::ui::Canvas>();
        canvas.add<engine::ui::LayoutRect>();

        // The start panel's way into the shop.
        engine::SceneObject& unitsButton = widget("Units button", canvas, {0, -250}, {120, 40});
        unitsButton.add<engine::ui::Image>();

        engine::SceneObject& root = widget("Unit shop", canvas, {0, 0}, {1280, 720});
        engine::SceneObject& panel = widget("shop panel", root, {0, 0}, {1280, 720});
        engine::SceneObject& buttonPanel = widget("Button panel", panel, {-300, 150}, {80, 80});
        engine::SceneObject& unlock = widget("Unlock button", panel, {0, -200}, {200, 60});
        unlock.add<engine::ui::Image>();
        // Bound by name, as the scene binds it.
        unlock.add<engine::ui::Button>().onClick.push_back({root, "Shop", "unlock", {}});
        label("Unlock caption", unlock, {0, 0});
        // The label sits under "Unit price", so switching that one object on or off shows or hides
        // the price.
        label("Price", widget("Unit price", panel, {250, -200}, {100, 40}), {0, 0});
        // A child of the root and not of the panel, so the award can appear at the end of a battle
        // while the shop panel is closed.
        engine::SceneObject& popup = widget("Gem award", root, {0, -100}, {100, 40});
        label("Gem award text", popup, {0, 0});

        // Each component has a use: the rectangle gives tapOn its target, the image carries the
        // tint, the outline marks the chosen type and the button takes the tap.
        auto& proto = objects.createPrototype("Shop unit button");
        proto.add<engine::ui::LayoutRect>().size = {80, 80};
        proto.add<engine::ui::Image>();
        proto.add<engine::ui::Outline>();
        proto.add<engine::ui::Button>();
        battle.engine().templates().add("Shop unit button", proto);

        Shop& s = root.add<Shop>();
        s.shopButton = {"Shop unit button", &proto};
        s.buttonPanel = buttonPanel;
        s.unlockButton = unlock;
        // Looked up by name because only its label was created in a statement of its own above.
        s.unitPrice = objects.findIncludingInactive("Unit price");
        s.gemsLabel = &label("Gems", panel, {0, 300});
        s.unitNameLabel = &label("Unit name", panel, {0, 0});
        s.damageLabel = &label("Damage", panel, {0, -30});
        s.healthLabel = &label("Health", panel, {0, -60});
        s.rangeLabel = &label("Range", panel, {0, -90});
        s.speedLabel = &label("Speed", panel, {0, -120});
        s.unlockedColor = unlockedTint;
        s.unlockableColor = unlockableTint;
        s.lockedColor = lockedTint;
        // One gem per second makes the defeat award equal to the whole seconds fought, up to 20:
        // 12.5 seconds give 12, 37.9 seconds give 20.
        s.gemAmount = 1;
        s.maxDefeatGems = 20;
        s.gemsVictory = 25;
        s.gemLabel = popup;
        s.unitsButton = unitsButton;
        s.gemCounts = std::move(prices);
    }
};
}  // namespace game::progression::testing
