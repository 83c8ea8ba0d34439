#pragma once
// A headless world for the level select and the battle's menus: the engine services the menus
// use, the front end's and the progression's types, a throw-away content folder with the tap
// sound, a build list and a scene for every name these menus load, and a journal of the ad
// requests. Screens are built in code, seen from above by a main camera.
#include <string>

#include "game/frontend/test_support.hpp"
#include "game/progression/progression_types.hpp"

namespace game::progression::testing {
inline void registerMenus(engine::Registry& r) {
    frontend::testing::registerAll(r);
    registerProgressionTypes(r);
}

inline engine::testing::TempAssets& withMenuContent(engine::testing::TempAssets& assets) {
    frontend::testing::withFrontEndContent(assets);
    assets.write("scenes/scene1.json", R"({"objects": [{"name": "Battle"}]})");
    assets.write("build.json", R"({"scenes": ["menu", "levelselect", "scene1"]})");
    return assets;
}

class MenusWorld {
  public:
    MenusWorld() {
        engine::installPhysics(engine());
        engine::installRender(engine());
        engine::installAudio(engine());
        engine::ui::installUi(engine());
        frontend::nowLoading::canFade = false;
        AdRequests::install(std::make_unique<frontend::testing::JournalAds>(outside));
    }
    ~MenusWorld() { AdRequests::install(nullptr); }

    engine::Engine& engine() { return world.engine(); }
    engine::ObjectStore& objects() { return world.objects(); }
    engine::InputState& input() { return world.input(); }
    std::string scene() { return engine().activeSceneName(); }
    const std::vector<std::string>& ads() const { return outside.entries; }

    // A camera high above the origin, looking straight down (+Z is up on the screen).
    void camera() {
        auto& cam = objects().create("Main Camera");
        cam.setTag(engine::mainCameraTag);
        cam.setPosition({0, 20, 0});
        cam.setEulerAngles({90, 0, 0});
        cam.add<engine::Camera>();
    }

    // A menu screen: the camera, the controller with its audio source, and flat buttons in a column.
    template <class Screen>
    Screen& screen(std::initializer_list<std::string> buttons) {
        camera();
        auto& host = objects().create("Menu");
        host.add<engine::AudioSource>().playOnStart = false;
        auto& controller = host.add<Screen>();
        controller.menuTapSfx.name = "click";
        float z = 6;
        for (const std::string& name : buttons) box(name, {0, 0, z}, {6, 0.2f, 2}), z -= 3;
        return controller;
    }

    engine::SceneObject& box(const std::string& name, engine::Vec3 at, engine::Vec3 scale) {
        auto& b = objects().create(name);
        b.setPosition(at);
        b.setLocalScale(scale);
        b.add<engine::BoxShape>();
        return b;
    }

    engine::Vec2 screenPointOf(const engine::SceneObject& o) {
        const engine::Vec3 p = engine::Camera::main(engine())->worldToScreenPoint(o.position());
        return {p.x, p.y};
    }
    // A mouse click on the object: pressed in one frame, released (the tap) in the next.
    void click(const std::string& name) { world.tap(screenPointOf(world.find(name))); }
    // The back key held down for `frames` frames, then let go.
    void holdBack(int frames) {
        input().pressKey(engine::backKey);
        world.step(frames);
        input().releaseKey(engine::backKey);
        world.step();
    }

    engine::testing::TempAssets assets;
    engine::testing::TestWorld world{registerMenus, {.assetsDir = withMenuContent(assets).dir()}};
    frontend::testing::OutsideJournal outside;
};
}  // namespace game::progression::testing
