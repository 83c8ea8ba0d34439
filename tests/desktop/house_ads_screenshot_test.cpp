// The house ads in the shipped battle, in a window: no top banner over the battle's band while it
// runs (started straight, as `--level` does), at victory the full-screen promo card over the
// victory panel, and the banner the start-up loaded at the top of the menu that follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/test_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/manager.hpp"
#include "game/common/tags.hpp"
#include "game/composition/composition.hpp"
#include "platform/desktop/front_end.hpp"
#include "platform/desktop/screenshot.hpp"
#include "tests/desktop/display_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;

class HouseAdsInBattle {
  public:
    HouseAdsInBattle() {
        engine::testing::TestWorldOptions options;
        options.assetsDir = SANDKEEP_ASSETS;
        world_ = std::make_unique<engine::testing::TestWorld>(sandkeep::registerGameTypes, options);
        platform::ads::HouseAdSettings ads;
        ads.answerDelay = 0.05;
        ads.cardSeconds = 60;  // stays up while the test looks
        ads.showWidgets = true;
        sandkeep::installServices(world_->engine(), false, ads);
        desktop::DesktopOptions window;
        window.hidden = true;
        frontEnd_ = std::make_unique<desktop::FrontEnd>(world_->engine(), window);
        world_->engine().preferences().setString("CurrentLevel", "1");
        world_->engine().loadSceneNow("scene1");
        frame();
        world_->find("Start button").get<engine::ui::Button>()->click();
    }
    ~HouseAdsInBattle() {
        frontEnd_.reset();
        world_.reset();
    }

    engine::SceneObject* find(const std::string& name) { return world_->engine().objects().find(name); }
    void load(const std::string& scene) { world_->engine().loadSceneNow(scene); }
    bool frameUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    void winTheBattle() {
        for (engine::SceneObject* part : world_->engine().objects().findAllWithTag(game::tags::enemyCastle))
            part->get<game::battle::Castle>()->lives = 0;
    }
    const desktop::Pixels& capture() {
        frontEnd_->captureNextFrame();
        frame();
        return frontEnd_->lastCapture();
    }
    std::string save(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() / "sandkeep-desktop-tests";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / (name + ".png")).string();
        desktop::writePng(path, frontEnd_->lastCapture());
        return path;
    }

  private:
    void frame() { frontEnd_->frame(1.0f / 60); }

    std::unique_ptr<engine::testing::TestWorld> world_;
    std::unique_ptr<desktop::FrontEnd> frontEnd_;
};

// The colour at a point counted from the bottom-left, as the interface counts.
std::array<int, 3> rgbAt(const desktop::Pixels& p, engine::Vec2 at) {
    const auto x = static_cast<std::size_t>(at.x),
               row = static_cast<std::size_t>(p.height - 1 - static_cast<int>(at.y));
    const std::size_t i = (row * static_cast<std::size_t>(p.width) + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

bool near(std::array<int, 3> got, std::array<int, 3> want) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - want[c]) > 12) return false;
    return true;
}

// A point just inside the rim of a widget, where its own border colour shows.
engine::Vec2 rimOf(engine::SceneObject& widget) {
    const engine::ui::Rect r = widget.get<engine::ui::LayoutRect>()->screenRect();
    return {r.min.x + 1, r.min.y + r.size.y / 2};
}

class HouseAdsScreenshot : public DisplayTest {};

TEST_F(HouseAdsScreenshot, NoBannerOverTheBattleThePromoCardAtVictoryAndTheBannerInTheMenu) {
    HouseAdsInBattle battle;
    EXPECT_FALSE(battle.frameUntil([&] { return battle.find("House banner") != nullptr; }, 120))
        << "the top banner covers the battle's band";

    battle.winTheBattle();
    ASSERT_TRUE(battle.frameUntil([&] { return game::battle::Manager::victory; }, 60));
    ASSERT_TRUE(battle.frameUntil([&] { return battle.find("House promo card") != nullptr; }, 60));
    const desktop::Pixels& won = battle.capture();
    const std::string path = battle.save("house-promo-card");
    engine::SceneObject* border = battle.find("House promo card/Promo panel/Promo border");
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(near(rgbAt(won, rimOf(*border)), {0xc8, 0x96, 0x4e})) << "see " << path;
    // The shade dims what lies outside the card.
    EXPECT_LT(rgbAt(won, {40, 300})[0] + rgbAt(won, {40, 300})[1], 160) << "see " << path;

    battle.load("menu");
    const auto cardsClosedAndBannerUp = [&] {  // the cards of the victory's ad requests closed in turn
        if (engine::SceneObject* close = battle.find("House promo card/Promo panel/Promo close button"))
            close->get<engine::ui::Button>()->click();
        return !battle.find("House promo card") && battle.find("House banner");
    };
    ASSERT_TRUE(battle.frameUntil(cardsClosedAndBannerUp, 240));
    engine::SceneObject* bannerPanel = battle.find("House banner/Banner panel");
    ASSERT_NE(bannerPanel, nullptr);
    const engine::ui::Rect banner = bannerPanel->get<engine::ui::LayoutRect>()->screenRect();
    EXPECT_NEAR(banner.max().y, 720, 1);  // at the top edge, centred
    EXPECT_NEAR(banner.center().x, 640, 1);
    const desktop::Pixels& menu = battle.capture();
    battle.save("house-banner");
    EXPECT_TRUE(near(rgbAt(menu, rimOf(*bannerPanel)), {0xc8, 0x96, 0x4e}));
}
}  // namespace
