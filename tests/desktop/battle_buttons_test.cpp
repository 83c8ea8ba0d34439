// The campaign battle's buttons on screen: each shows its picture, not a flat patch of colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/testing/test_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/composition/composition.hpp"
#include "platform/desktop/front_end.hpp"
#include "platform/desktop/screenshot.hpp"
#include "tests/desktop/display_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;

// The shipped battle in a hidden window, started the way the player starts it.
class StartedBattle {
  public:
    explicit StartedBattle(bool touch) {
        engine::testing::TestWorldOptions options;
        options.assetsDir = SANDKEEP_ASSETS;
        options.screenSize = {1280, 720};
        world_ = std::make_unique<engine::testing::TestWorld>(sandkeep::registerGameTypes, options);
        sandkeep::installServices(world_->engine(), touch);
        desktop::DesktopOptions window;
        window.hidden = true;
        window.touch = touch;
        frontEnd_ = std::make_unique<desktop::FrontEnd>(world_->engine(), window);
        world_->engine().preferences().setString("CurrentLevel", "1");
        world_->engine().loadSceneNow("scene1");
        frame();
        world_->find("Start button").get<engine::ui::Button>()->click();
        for (int i = 0; i < 120 && startPanelShown(); ++i) frame();
    }
    ~StartedBattle() {
        frontEnd_.reset();
        world_.reset();
    }

    bool startPanelShown() { return world_->engine().objects().find("Start panel") != nullptr; }
    engine::SceneObject* find(const std::string& name) { return world_->engine().objects().find(name); }
    const desktop::Pixels& capture() {
        frontEnd_->captureNextFrame();
        frame();
        return frontEnd_->lastCapture();
    }
    // The whole screen as the player sees it, for looking at when a test fails.
    void save(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() / "sandkeep-desktop-tests";
        std::filesystem::create_directories(dir);
        desktop::writePng((dir / (name + ".png")).string(), capture());
    }

  private:
    void frame() { frontEnd_->frame(1.0f / 60); }

    std::unique_ptr<engine::testing::TestWorld> world_;
    std::unique_ptr<desktop::FrontEnd> frontEnd_;
};

struct Spread {
    int colours = 0;     // distinct colours, in steps of 16 per channel
    int brightness = 0;  // darkest to brightest pixel, 0 to 765
};

// The red, green and blue of a pixel counted from the bottom-left, as the interface counts.
std::array<int, 3> rgbAt(const desktop::Pixels& p, int x, int y) {
    const std::size_t row = static_cast<std::size_t>(p.height - 1 - y);
    const std::size_t i = (row * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// The colours inside a widget's screen rectangle, a small margin in.
Spread spreadInside(const desktop::Pixels& p, const engine::ui::Rect& r) {
    std::set<int> colours;
    int darkest = 765, brightest = 0;
    const int x0 = static_cast<int>(r.min.x) + 3, x1 = static_cast<int>(r.min.x + r.size.x) - 3;
    const int y0 = static_cast<int>(r.min.y) + 3, y1 = static_cast<int>(r.min.y + r.size.y) - 3;
    for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) {
            const auto [red, green, blue] = rgbAt(p, x, y);
            colours.insert((red / 16) << 8 | (green / 16) << 4 | blue / 16);
            darkest = std::min(darkest, red + green + blue);
            brightest = std::max(brightest, red + green + blue);
        }
    return {static_cast<int>(colours.size()), brightest - darkest};
}

class BattleButtons : public DisplayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BattleButtons, EachButtonShowsItsPicture) {
    const bool touch = GetParam();
    StartedBattle battle(touch);
    ASSERT_FALSE(battle.startPanelShown()) << "the start panel should fade away after the start button";
    battle.save(touch ? "battle-touch" : "battle");

    std::vector<std::string> buttons = {"0", "Bomb button", "Character selection button"};
    if (touch)
        for (const char* name :
             {"Deploy units button", "Switch selection mode button", "Camera right button"})
            buttons.emplace_back(name);
    // Captions and the bomb's charge bar would bring colours of their own: only the image counts.
    for (const std::string& name : buttons) {
        engine::SceneObject* button = battle.find(name);
        ASSERT_NE(button, nullptr) << name;
        for (engine::SceneObject* child : button->children()) child->setActive(false);
    }
    const desktop::Pixels& shot = battle.capture();
    for (const std::string& name : buttons) {
        const Spread s = spreadInside(shot, battle.find(name)->get<engine::ui::LayoutRect>()->screenRect());
        // A plain square is one colour; a picture has many, dark and light.
        EXPECT_GE(s.colours, 8) << name;
        EXPECT_GE(s.brightness, 150) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(DeskAndTouch, BattleButtons, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "touch" : "desk"; });
}  // namespace
