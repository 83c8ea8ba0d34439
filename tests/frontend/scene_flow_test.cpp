// The shipped front end, headless: the scene chain from the splash, through taps on the real
// menu scenes, with the engine services the game installs. The level select and the online
// menu are not part of the front end; empty stand-ins take their names here.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/group_opacity.hpp"
#include "game/battle/manager.hpp"
#include "game/common/pref_keys.hpp"
#include "game/composition/composition.hpp"
#include "game/frontend/music_player.hpp"
#include "game/frontend/now_loading.hpp"

namespace {
namespace fs = std::filesystem;

// The shipped content, plus empty scenes under the names the front end leads to but does not own.
const engine::testing::TempAssets& shippedContent(const engine::testing::TempAssets& copy) {
    fs::copy(SANDKEEP_ASSETS, copy.dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* standIn : {"levelselect", "Start Menu"})
        copy.write(std::string("scenes/") + standIn + ".json", R"({"objects": []})");
    return copy;
}

struct Game {
    Game() {
        game::frontend::nowLoading::canFade = false;
        game::frontend::musicPlayerAlwaysAlive::initFirstInstance = false;
        sandkeep::installServices(world.engine(), false);
    }
    void start(const std::string& scene) {
        world.engine().loadSceneNow(scene);
        world.step();
    }
    std::string scene() { return world.engine().activeSceneName(); }
    void tap(const std::string& button) {
        engine::Camera* camera = engine::Camera::main(world.engine());
        ASSERT_NE(camera, nullptr) << "no main camera in " << scene();
        const engine::Vec3 p = camera->worldToScreenPoint(world.find(button).position());
        world.tap({p.x, p.y});
    }
    void touch(const std::string& button) {
        const engine::Vec3 p = engine::Camera::main(world.engine())->worldToScreenPoint(world.find(button).position());
        world.touchTap({p.x, p.y});
    }
    void holdBack() {
        world.input().pressKey(engine::backKey);
        world.step();
        world.input().releaseKey(engine::backKey);
    }
    float overlayAlpha() { return world.find("Loading overlay").get<engine::MeshRenderer>()->color().a; }

    engine::testing::TempAssets assets;
    engine::testing::TestWorld world{sandkeep::registerGameTypes, {.assetsDir = shippedContent(assets).dir()}};
};

TEST(SceneFlow, TheGraphOfTheFrontEnd) {
    struct Row {
        const char* from;
        const char* input;  // a button name, "back" or "" for none
        const char* to;     // "" for the application ending
        float wait;         // seconds of game time after the input
    };
    const Row rows[] = {
        {"splash", "", "menu", 3.0f},
        {"menu", "MenuButton_01", "onoffselect", 2.5f},
        {"menu", "back", "quit", 0.5f},
        {"onoffselect", "MenuButton_02", "levelselect", 2.5f},
        {"onoffselect", "MenuButton_01", "Start Menu", 3.0f},
        {"onoffselect", "back", "menu", 0.5f},
        {"quit", "MenuButton_02", "menu", 0.5f},
        {"quit", "MenuButton_01", "", 0},
        {"quit", "back", "quit", 5},  // the quit screen ignores the back key
        {"menu", "MenuButton_02", "menu", 5},  // the store page opens; the game stays
    };
    for (const Row& r : rows) {
        Game g;
        g.start(r.from);
        const std::string input = r.input;
        if (input == "back") g.holdBack();
        else if (!input.empty()) g.tap(input);
        const std::string what = std::string(r.from) + " + '" + input + "'";
        if (std::string(r.to).empty()) {
            EXPECT_TRUE(g.world.engine().quitRequested()) << what;
            continue;
        }
        const float spent = input.empty() ? 0 : (input == "back" ? 1 : 2) / 60.0f;  // frames the input took
        g.world.stepSeconds(r.wait - spent - 0.05f);
        EXPECT_EQ(g.scene(), r.from) << what << " left too early";
        g.world.stepSeconds(0.1f);
        EXPECT_EQ(g.scene(), r.to) << what;
        EXPECT_FALSE(g.world.engine().quitRequested()) << what;
    }
}

TEST(SceneFlow, EveryMenuScreenFadesTheOverlayInBeforeItsSceneChanges) {
    struct Row {
        const char* scene;
        const char* button;
        bool fades;
        float fadeStarts;  // seconds after the tap
    };
    const Row rows[] = {{"menu", "MenuButton_01", true, 0}, {"onoffselect", "MenuButton_02", true, 0},
                        {"onoffselect", "MenuButton_01", true, 0.5f}, {"quit", "MenuButton_02", false, 0}};
    for (const Row& r : rows) {
        Game g;
        g.start(r.scene);
        EXPECT_EQ(g.overlayAlpha(), 0) << r.scene;
        g.touch(r.button);
        g.world.stepSeconds(r.fadeStarts);
        EXPECT_LT(g.overlayAlpha(), 0.1f) << r.scene << " " << r.button;
        g.world.stepSeconds(0.5f);
        EXPECT_EQ(g.overlayAlpha() >= 1, r.fades) << r.scene << " " << r.button;
        EXPECT_EQ(g.world.find(std::string(r.button) + " label").get<engine::ui::GroupOpacity>()->alpha == 0, r.fades)
            << "the button labels give way to the overlay";
    }
}

// The player's way from the first frame of the game to a campaign battle.
TEST(SceneFlow, FromTheSplashToTheBattleThroughTaps) {
    Game g;
    auto& audio = *g.world.engine().system<engine::AudioSystem>();
    audio.setMasterVolume(0);  // muted in the last run's settings menu
    g.world.prefs().setInt(game::prefs::soundEnabled, 0);
    g.start(g.world.engine().buildList().front());
    ASSERT_EQ(g.scene(), "splash");
    engine::SceneObject* music = g.world.engine().objects().find("musicPlayerStatic");
    ASSERT_NE(music, nullptr) << "the splash starts the music";
    const engine::ObjRef musicRef = music->ref();
    auto heard = [&] { return musicRef->get<engine::AudioSource>()->time(); };

    ASSERT_TRUE(g.world.stepUntil([&] { return g.scene() == "menu"; }, 3.2f));
    EXPECT_EQ(audio.masterVolume(), 1);
    EXPECT_EQ(g.world.prefs().getInt(game::prefs::soundEnabled), 1);
    double before = heard();

    g.tap("MenuButton_01");
    ASSERT_TRUE(g.world.stepUntil([&] { return g.scene() == "onoffselect"; }, 2.6f));
    EXPECT_GT(heard(), before) << "the music went on through the change of scene";
    before = heard();

    g.tap("MenuButton_02");
    ASSERT_TRUE(g.world.stepUntil([&] { return g.scene() == "levelselect"; }, 2.6f));
    EXPECT_GT(heard(), before);

    // What the level select does with a tap on level 1.
    g.world.prefs().setString(game::prefs::currentLevel, "1");
    g.world.engine().loadScene("scene1");
    g.world.step(2);
    ASSERT_EQ(g.scene(), "scene1");
    EXPECT_NE(g.world.engine().objects().findOfType<game::battle::Manager>(), nullptr);
    int musicObjects = 0;
    for (engine::SceneObject* o : g.world.engine().objects().liveObjects())
        musicObjects += o->name() == "musicPlayerStatic";
    EXPECT_EQ(musicObjects, 1);
    EXPECT_TRUE(musicRef->get<engine::AudioSource>()->isPlaying());
}
// A battle started straight from the command line (no splash before it) has its music too.
TEST(SceneFlow, ABattleStartedWithoutTheMenusStartsTheMusic) {
    Game g;
    g.world.prefs().setString(game::prefs::currentLevel, "1");
    g.start("scene1");
    g.world.step(2);
    engine::SceneObject* music = g.world.engine().objects().find("musicPlayerStatic");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->get<engine::AudioSource>()->isPlaying());
    g.world.engine().reloadScene();  // a replay keeps the one music object
    g.world.step(2);
    int musicObjects = 0;
    for (engine::SceneObject* o : g.world.engine().objects().liveObjects())
        musicObjects += o->name() == "musicPlayerStatic";
    EXPECT_EQ(musicObjects, 1);
}
}  // namespace
