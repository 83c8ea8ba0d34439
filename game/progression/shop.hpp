#pragma once
// The unit shop of the campaign battle: lists every troop type of the deployment manager, shows
// the chosen type's fighting values, unlocks types for gems, and pays gems at the end of a
// battle (a fixed amount for a victory, a time-based consolation for a defeat).
#include <optional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"
#include "game/battle/character_manager.hpp"

namespace game::progression {
// How the unlock button shows the chosen troop type.
enum class UnlockState { unlocked, locked, unlockable };

class Shop : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // Set in the scene.
    engine::TemplateRef shopButton;  // one unit button: image, outline, button
    engine::ObjRef buttonPanel;
    engine::ObjRef unlockButton;  // button, image, and a label on or under it
    engine::ObjRef unitPrice;     // a label on or under it shows the price
    engine::Ref<engine::ui::Label> gemsLabel;
    engine::Ref<engine::ui::Label> unitNameLabel, damageLabel, healthLabel, rangeLabel, speedLabel;
    engine::Color unlockedColor{1, 1, 1, 1};
    engine::Color unlockableColor{1, 1, 1, 1};
    engine::Color lockedColor{1, 1, 1, 1};
    float gemAmount = 0;  // gems per second of running battle, for the defeat award
    int maxDefeatGems = 0;
    int gemsVictory = 0;
    engine::ObjRef gemLabel;     // the award pop-up; a label on or under it shows the amount
    engine::ObjRef unitsButton;  // the start panel's way into the shop
    std::vector<int> gemCounts;  // price of each troop type, by troop index

    // Working state.
    engine::Ref<battle::CharacterManager> manager;
    int selected = 0;
    engine::ObjRef selectedButton;
    float gems = 0;  // the defeat award's accumulator
    bool assignedGems = false;

    void onFirstActive() override;
    void tick() override;

    void initializeShop();
    void changeSelection(int unit, engine::SceneObject* button);
    void unlock();
    void addGems(int gemCount);
    void updateGemsLabel();
    void openPanel();
    void closePanel();

    // The price of a troop type; nothing when the scene gives none.
    std::optional<int> price(int unit) const;
    UnlockState unlockState(int unit);

  private:
    void makeUnitButton(int unit);
    void highlightOnly(engine::SceneObject* button);
    void showFightingValues(int unit);
    void showUnlockState(int unit);
    void awardGems();
    int storedGems();

    std::vector<engine::ObjRef> unitButtons_;
};
}  // namespace game::progression
