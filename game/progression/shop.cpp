/*
 * Builds one shop button per troop of the battle's CharacterManager and pays gems into the
 * preferences store. The first activation must find that manager before anything else is set up;
 * without it the whole object is removed. From then on each tick collects gems for running time
 * and looks for the end of the battle, which is paid once: a fixed sum for a victory, the
 * collected sum up to a cap for a defeat.
 */
#include "game/progression/shop.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/battle/manager.hpp"
#include "game/common/widgets.hpp"
#include "game/common/pref_keys.hpp"

namespace game::progression {
namespace {
constexpr engine::Color lockedButtonTint{0.7f, 0.7f, 0.7f, 1};
constexpr float buttonGap = 8;
}  // namespace

void Shop::describe(engine::Registry& registry) {
    registry.add<Shop>("Shop")
        .field("shopButton", &Shop::shopButton)
        .field("buttonPanel", &Shop::buttonPanel)
        .field("unlockButton", &Shop::unlockButton)
        .field("unitPrice", &Shop::unitPrice)
        .field("gemsLabel", &Shop::gemsLabel)
        .field("unitNameLabel", &Shop::unitNameLabel)
        .field("damageLabel", &Shop::damageLabel)
        .field("healthLabel", &Shop::healthLabel)
        .field("rangeLabel", &Shop::rangeLabel)
        .field("speedLabel", &Shop::speedLabel)
        .field("unlockedColor", &Shop::unlockedColor)
        .field("unlockableColor", &Shop::unlockableColor)
        .field("lockedColor", &Shop::lockedColor)
        .field("gemAmount", &Shop::gemAmount)
        .field("maxDefeatGems", &Shop::maxDefeatGems)
        .field("gemsVictory", &Shop::gemsVictory)
        .field("gemLabel", &Shop::gemLabel)
        .field("unitsButton", &Shop::unitsButton)
        .field("gemCounts", &Shop::gemCounts)
        .op("initializeShop", &Shop::initializeShop)
        .op("unlock", &Shop::unlock)
        .op("addGems", &Shop::addGems)
        .op("updateGemsLabel", &Shop::updateGemsLabel)
        .op("openPanel", &Shop::openPanel)
        .op("closePanel", &Shop::closePanel);
}

void Shop::onFirstActive() {
    manager = engine().objects().findOfType<battle::CharacterManager>();
    if (!manager) {
        engine().objects().remove(object());
        // Stops before initializeShop, which reads the manager's troops without a check of its
        // own.
        return;
    }
    initializeShop();
    updateGemsLabel();
    closePanel();
    if (gemLabel) gemLabel->setActive(false);
}

void Shop::initializeShop() {
    for (std::size_t i = 0; i < manager->troops.size(); ++i) makeUnitButton(static_cast<int>(i));
    // The first unit starts out selected; with no troops there is no front button to take.
    if (!unitButtons_.empty()) changeSelection(0, unitButtons_.front().get());
}

void Shop::makeUnitButton(int unit) {
    const Troop& troop = manager->troops[static_cast<std::size_t>(unit)];
    // A prototype set directly wins; otherwise the template is looked up by name.
    const engine::SceneObject* proto =
        shopButton.prototype ? shopButton.prototype : &engine().templates().get(shopButton.name);
    engine::SceneObject& button = engine().objects().copy(*proto, buttonPanel.get());
    // The panel has no layout of its own: each button goes right of the ones before.
    if (auto* rect = button.get<engine::ui::LayoutRect>())
        rect->offset.x += static_cast<float>(unitButtons_.size()) * (rect->size.x + buttonGap);
    if (auto* image = imageOf(&button)) image->sprite = troop.buttonImage;

    engine::PreferencesStore& store = engine().preferences();
    const std::optional<int> cost = price(unit);
    if (!cost) engine::logError("Shop: no price in gems for troop {}; it cannot be unlocked", unit);
    // A price of 0 or less opens the unit at once. This must come before the tint test below,
    // which reads the same key.
    if (cost && *cost <= 0) store.setInt(prefs::unit(unit), 1);
    // Unit 0 keeps its normal colour even while its key is 0.
    if (store.getInt(prefs::unit(unit)) == 0 && unit != 0) setColor(&button, lockedButtonTint);

    // The name carries the unit number, and the click listener reads it back from there; renaming
    // a button changes what it selects.
    button.setName(std::to_string(unit));
    if (auto* click = button.get<engine::ui::Button>()) {
        const engine::Ref<Shop> shop(this);
        const engine::ObjRef self(button);
        click->addListener([shop, self] {
            // A click does nothing if the shop or the button is gone by then.
            if (!shop || !self) return;
            const std::string& name = self->name();
            int index = 0;
            const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
            // The whole name must be a number: "3" selects unit 3, while "3b" stops early and an
            // empty name gives an error, and both are ignored.
            if (error == std::errc() && end == name.data() + name.size())
                shop->changeSelection(index, self.get());
        });
    }
    unitButtons_.emplace_back(button);
}

std::optional<int> Shop::price(int unit) const {
    // When there are more troops than prices, the extra units get no price instead of a read past
    // the end.
    if (unit < 0 || unit >= static_cast<int>(gemCounts.size())) return std::nullopt;
    return gemCounts[static_cast<std::size_t>(unit)];
}

int Shop::storedGems() {
    return engine().preferences().getInt(prefs::gems);
}

void Shop::updateGemsLabel() {
    if (gemsLabel) gemsLabel->text = std::to_string(storedGems());
}

void Shop::addGems(int gemCount) {
    // This label shows the amount just added, not the new total; gemsLabel changes only when
    // updateGemsLabel runs.
    if (gemLabel) {
        gemLabel->setActive(true);
        setText(gemLabel.get(), std::to_string(gemCount));
    }
    // Summed wide: a purse near the largest int stays there instead of wrapping to a debt.
    const long long total = static_cast<long long>(storedGems()) + gemCount;
    engine().preferences().setInt(prefs::gems, static_cast<int>(std::clamp<long long>(
                                                   total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    // Clears the sum collected in battle, so it cannot be paid a second time.
    gems = 0;
}

void Shop::openPanel() {
    if (engine::SceneObject* panel = object().findChild("shop panel")) panel->setActive(true);
}

void Shop::closePanel() {
    if (engine::SceneObject* panel = object().findChild("shop panel")) panel->setActive(false);
}

void Shop::tick() {
    if (!manager) return;  // removed at the end of this frame: the scene has no deployment manager
    // The start panel holds the time scale at 0, so only running battle time counts.
    if (engine().timeScale() > 0) gems += engine().time().delta * gemAmount;
    awardGems();
    const engine::ObjRef& startPanel = battle::Manager::StartMenu;
    // Once the start panel is hidden the units button goes too, and it is hidden again if
    // something shows it later.
    if (startPanel && !startPanel->activeSelf() && unitsButton && unitsButton->activeSelf())
        unitsButton->setActive(false);
}

void Shop::awardGems() {
    // Ticks go on after the battle has ended; without this latch the payment would repeat every
    // frame while the flags stay set.
    if (assignedGems) return;
    // Tested first, so a victory counts even when gameOver is set as well.
    if (battle::Manager::victory) {
        addGems(gemsVictory);
    } else if (battle::Manager::gameOver) {
        // Truncated toward zero; compared as floats first so that a long battle cannot overflow.
        const float earned = std::min(gems, static_cast<float>(maxDefeatGems));
        addGems(static_cast<int>(earned));
    } else {
        // Leaves assignedGems false, so an undecided battle is looked at again on the next tick.
        return;
    }
    assignedGems = true;
}
}  // namespace game::progression
