#include "tests/desktop/battle_window.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/composition/composition.hpp"
#include "platform/desktop/screenshot.hpp"

namespace desktop::testing {
BattleWindow::BattleWindow(ScreenSize size) : size_(size) {
    engine::testing::TestWorldOptions options;
    options.assetsDir = SANDKEEP_ASSETS;
    options.screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
    world_ = std::make_unique<engine::testing::TestWorld>(sandkeep::registerGameTypes, options);
    sandkeep::installServices(world_->engine(), size.touch);
    DesktopOptions window;
    window.width = size.width;
    window.height = size.height;
    window.hidden = true;
    window.touch = size.touch;
    frontEnd_ = std::make_unique<FrontEnd>(world_->engine(), window);
    world_->engine().preferences().setString("CurrentLevel", "1");
    world_->engine().loadSceneNow("scene1");
    frames(2);
}

BattleWindow::~BattleWindow() {
    frontEnd_.reset();
    world_.reset();
}

engine::SceneObject& BattleWindow::find(const std::string& name) {
    engine::SceneObject* o = engine().objects().find(name);
    if (!o) throw std::runtime_error("no active object named '" + name + "' in the battle");
    return *o;
}

engine::SceneObject& BattleWindow::show(const std::string& name) {
    engine::SceneObject* o = engine().objects().findIncludingInactive(name);
    if (!o) throw std::runtime_error("no object named '" + name + "' in the battle");
    o->setActive(true);
    return *o;
}

void BattleWindow::frames(int n) {
    for (int i = 0; i < n; ++i) frontEnd_->frame(1.0f / 60);
}

void BattleWindow::press(const std::string& button) {
    find(button).get<engine::ui::Button>()->click();
    frames(2);
}

void BattleWindow::start() {
    press("Start button");
    for (int i = 0; i < 240 && engine().objects().find("Start panel"); ++i) frames();
}

const Pixels& BattleWindow::capture() {
    frontEnd_->captureNextFrame();
    frames();
    return frontEnd_->lastCapture();
}

void BattleWindow::save(const std::string& name) const {
    const auto dir = std::filesystem::temp_directory_path() / "sandkeep-desktop-tests";
    std::filesystem::create_directories(dir);
    writePng((dir / (name + "-" + size_.name() + ".png")).string(), frontEnd_->lastCapture());
}

engine::ui::Rect BattleWindow::rectOf(const std::string& name) {
    return find(name).get<engine::ui::LayoutRect>()->screenRect();
}

engine::ui::Rect BattleWindow::viewport() {
    const engine::PixelRect px = engine::Camera::main(engine())->pixelRect();
    return {{px.x, px.y}, {px.width, px.height}};
}

Rgb pixelAt(const Pixels& p, int x, int y) {
    const auto row = static_cast<std::size_t>(p.height - 1 - y);
    const std::size_t i = (row * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

engine::ui::Rect changedBetween(const Pixels& a, const Pixels& b, const engine::ui::Rect& within, int threshold) {
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    const int fromY = std::max(0, static_cast<int>(within.min.y)), toY = std::min(a.height, static_cast<int>(within.max().y));
    const int fromX = std::max(0, static_cast<int>(within.min.x)), toX = std::min(a.width, static_cast<int>(within.max().x));
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x) {
            const Rgb p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= threshold) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    return {{static_cast<float>(x0), static_cast<float>(y0)},
            {static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)}};
}

bool overlap(const engine::ui::Rect& a, const engine::ui::Rect& b, float slack) {
    return a.min.x + slack < b.max().x && b.min.x + slack < a.max().x && a.min.y + slack < b.max().y &&
           b.min.y + slack < a.max().y;
}

bool inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer, float slack) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max().x <= outer.max().x + slack && inner.max().y <= outer.max().y + slack;
}
}  // namespace desktop::testing
