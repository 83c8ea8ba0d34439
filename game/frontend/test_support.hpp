#pragma once
// Small front-end worlds for the unit tests: the engine services the menus use, a throw-away
// content folder with the tap sound and an empty scene for every name the front end loads, and
// menu screens built in code, seen from above by a main camera.
#include <filesystem>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/common/ad_requests.hpp"
#include "game/frontend/music_player.hpp"
#include "game/frontend/now_loading.hpp"
#include "game/frontend/outside_links.hpp"
#include "game/frontend/scene_flow_types.hpp"

namespace game::frontend::testing {
inline void registerAll(engine::Registry& r) {
    engine::registerPhysicsTypes(r);
    engine::registerRenderTypes(r);
    engine::registerAudioTypes(r);
    engine::ui::registerUiTypes(r);
    registerSceneFlowTypes(r);
}

// What left the game through the outside hooks, in order.
struct OutsideJournal {
    std::vector<std::string> entries;
};

class JournalLinks final : public OutsideLinks {
  public:
    explicit JournalLinks(OutsideJournal& j) : journal_(j) {}
    void openAddress(const std::string& a) override { journal_.entries.push_back("open " + a); }
    void shareText(const std::string& s, const std::string& t) override {
        journal_.entries.push_back("share " + s + " | " + t);
    }

  private:
    OutsideJournal& journal_;
};

class JournalAds final : public AdRequests {
  public:
    explicit JournalAds(OutsideJournal& j) : journal_(j) {}
    void requestFullScreenAd() override { journal_.entries.push_back("full-screen ad"); }
    void requestBannerLoad() override { journal_.entries.push_back("banner load"); }
    void requestBannerDestroy() override { journal_.entries.push_back("banner destroy"); }
    void requestInterstitialShow() override { journal_.entries.push_back("interstitial"); }

  private:
    OutsideJournal& journal_;
};

inline engine::testing::TempAssets& withFrontEndContent(engine::testing::TempAssets& assets) {
    std::filesystem::create_directories(std::filesystem::path(assets.dir()) / "sounds");
    for (const char* clip : {"click.wav", "music.ogg"})
        std::filesystem::copy_file(std::filesystem::path(SANDKEEP_SOURCE_DIR) / "assets/sounds" / clip,
                                   std::filesystem::path(assets.dir()) / "sounds" / clip);
    for (const char* scene : {"menu", "onoffselect", "quit", "levelselect", "Start Menu", "elsewhere"})
        assets.write(std::string("scenes/") + scene + ".json", R"({"objects": []})");
    return assets;
}

class FrontEndWorld {
  public:
    using Content = engine::testing::TempAssets& (*)(engine::testing::TempAssets&);
    // The front end's types and content; the level select's tests add their own.
    explicit FrontEndWorld(const engine::testing::TestWorld::Registration& types = registerAll,
                           Content content = withFrontEndContent)
        : world{types, {.assetsDir = content(assets).dir()}} {
        engine::installPhysics(engine());
        engine::installRender(engine());
        engine::installAudio(engine());
        engine::ui::installUi(engine());
        OutsideLinks::install(std::make_unique<JournalLinks>(outside));
        AdRequests::install(std::make_unique<JournalAds>(outside));
    }
    ~FrontEndWorld() {
        OutsideLinks::install(nullptr);
        AdRequests::install(nullptr);
    }

    engine::Engine& engine() { return world.engine(); }
    engine::ObjectStore& objects() { return world.objects(); }
    engine::InputState& input() { return world.input(); }
    engine::AudioSystem& audio() { return *engine().system<engine::AudioSystem>(); }

    // A camera high above the origin, looking straight down (+Z is up on the screen).
    void camera() {
        auto& cam = objects().create("Main Camera");
        cam.setTag(engine::mainCameraTag);
        cam.setPosition({0, 20, 0});
        cam.setEulerAngles({90, 0, 0});
        cam.add<engine::Camera>();
    }

    // A menu screen in code: the camera, the controller with its audio source, and flat buttons.
    template <class Screen>
    Screen& screen(std::initializer_list<std::string> buttons) {
        camera();
        auto& host = objects().create("Menu");
        auto& source = host.add<engine::AudioSource>();
        source.playOnStart = false;
        auto& controller = host.add<Screen>();
        controller.menuTapSfx.name = "click";
        float z = 6;
        for (const std::string& name : buttons) button(name, {0, 0, z}), z -= 3;
        return controller;
    }

    engine::SceneObject& button(const std::string& name, engine::Vec3 at, engine::Vec3 scale = {6, 0.2f, 2}) {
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
    void holdBack(int frames) {
        input().pressKey(engine::backKey);
        world.step(frames);
        input().releaseKey(engine::backKey);
        world.step();
    }

    engine::testing::TempAssets assets;
    engine::testing::TestWorld world;
    OutsideJournal outside;
};
}  // namespace game::frontend::testing
