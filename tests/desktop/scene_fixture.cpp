/*
 * Builds an engine world with a hidden window over it, runs frames in it and reads pixels back
 * from a capture. The constructor registers the types, installs the modules and opens the front
 * end last, over the finished engine. Drawing leaves a capture that the pixel lookups and saving
 * then read, so a draw has to come first, and again after each change a test wants to see. Lookups
 * by world point go through the main camera to a window pixel.
 */
#include "tests/desktop/scene_fixture.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/effects/effects_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_types.hpp"
#include "engine/ui/ui_system.hpp"

namespace desktop::testing {
void registerDrawnTypes(engine::Registry& registry) {
    engine::registerRenderTypes(registry);
    engine::ui::registerUiTypes(registry);
    engine::registerEffectsTypes(registry);
}

std::string fixtureAssets() {
    return SANDKEEP_SOURCE_DIR "/tests/desktop/fixtures/assets";
}

DrawnWorld::DrawnWorld(const std::string& assetsDir, int width, int height,
                       const std::function<void(engine::Registry&)>& more) {
    engine::testing::TestWorldOptions options;
    options.assetsDir = assetsDir;
    options.screenSize = {static_cast<float>(width), static_cast<float>(height)};
    world_ = std::make_unique<engine::testing::TestWorld>(
        [&](engine::Registry& r) {
            registerDrawnTypes(r);
            // An empty function would throw when called, and most tests pass none.
            if (more) more(r);
        },
        options);
    engine::installRender(engine());
    // World canvases project through the main camera, as the game's composition sets it up.
    engine::ui::installUi(engine()).setViewSource([this]() -> std::optional<engine::ui::ViewInfo> {
        const engine::Camera* camera = engine::Camera::main(engine());
        if (!camera) return std::nullopt;
        const engine::PixelRect px = camera->pixelRect();
        return engine::ui::ViewInfo{camera->view().viewProjection(), {px.width, px.height}, {px.x, px.y},
                                    camera->object().rotation()};
    });
    engine::installEffects(engine());
    engine().assets().addBuiltin(engine::AssetKind::sprite, "minimap");  // the minimap camera's picture
    DesktopOptions window;
    window.width = width;
    window.height = height;
    window.hidden = true;
    frontEnd_ = std::make_unique<FrontEnd>(engine(), window);
}

DrawnWorld::~DrawnWorld() {
    // The front end works on the world's engine, so it has to go while the engine still exists.
    frontEnd_.reset();
    world_.reset();
}

const Pixels& DrawnWorld::draw(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The capture has to be asked for before the frame it records. Only the last frame is
        // captured; with 0 frames nothing runs and the earlier capture is returned.
        if (i + 1 == frames) frontEnd_->captureNextFrame();
        frontEnd_->frame(1.0f / 60);
    }
    return frontEnd_->lastCapture();
}

Rgb DrawnWorld::at(int x, int y) const {
    const Pixels& p = frontEnd_->lastCapture();
    // A point outside the window reads the nearest edge pixel instead of failing, so an unexpected
    // edge colour may mean that the point is off screen.
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
    // Rows run from the top with four bytes a pixel. In a capture 400 wide, (110, 150) starts at
    // byte (150 × 400 + 110) × 4 = 240440.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// Needs a main camera in the scene. The camera is taken as it stands now but the pixels as last
// drawn, so moving it without drawing again gives the wrong pixel.
Rgb DrawnWorld::atWorld(engine::Vec3 world) const {
    const engine::Camera* camera = engine::Camera::main(world_->engine());
    const engine::Vec3 s = camera->worldToScreenPoint(world);
    const Pixels& p = frontEnd_->lastCapture();
    // Screen points count up from the bottom and captures down from the top: in a window 600 high,
    // a screen y of 70 is row 529.
    return at(static_cast<int>(s.x), p.height - 1 - static_cast<int>(s.y));
}

void DrawnWorld::save(const std::string& name) const {
    const auto dir = std::filesystem::temp_directory_path() / "sandkeep-desktop-tests";
    std::filesystem::create_directories(dir);
    writePng((dir / (name + ".png")).string(), frontEnd_->lastCapture());
}
}  // namespace desktop::testing
