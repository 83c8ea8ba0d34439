/*
 * Checks that the music is made once, survives scene loads and recovers from being switched off or
 * muted. The scenes and the music template are written as JSON assets, so the starters are created
 * by real scene loads.
 */
#include <gtest/gtest.h>

#include "game/frontend/main_menu.hpp"
#include "game/frontend/music_player.hpp"
#include "game/frontend/test_support.hpp"

namespace game::frontend {
namespace {
using testing::FrontEndWorld;

// Two scenes that both carry a music starter, and a menu screen in one of them.
struct MusicWorld {
    // Writes the template and two scenes, both holding the same starter. Only "menu" also has a
    // menu screen, which lets a test load music with or without the screen's reset of the volume.
    MusicWorld() {
        w.assets.write("templates/Music player.json", R"({"name": "Music player", "components": [
            {"type": "AudioSource", "clip": "music", "loop": true, "playOnStart": true},
            {"type": "musicPlayer"}]})");
        const std::string starter =
            R"({"name": "Music starter", "position": [1, 2, 3], "components": [
                {"type": "musicPlayerAlwaysAlive", "musicPlayerObject": "Music player"}]})";
        w.assets.write("scenes/menu.json", R"({"objects": [)" + starter + R"(,
            {"name": "Menu", "components": [{"type": "AudioSource", "playOnStart": false}, {"type": "menuManager"}]}]})");
        w.assets.write("scenes/elsewhere.json", R"({"objects": [)" + starter + "]}");
    }
    // Collects every match instead of the first, so that a duplicate music object shows up in the
    // count.
    std::vector<engine::SceneObject*> musicObjects() {
        std::vector<engine::SceneObject*> found;
        for (engine::SceneObject* o : w.objects().liveObjects())
            if (o->name() == musicPlayerAlwaysAlive::musicObjectName) found.push_back(o);
        return found;
    }
    // Dereferences the lookup, so a starter must have made the music object before this is called.
    engine::AudioSource& music() { return *w.world.find("musicPlayerStatic").get<engine::AudioSource>(); }
    FrontEndWorld w;
};

TEST(Music, TheFirstStarterMakesTheOneMusicObjectWhichOutlivesEverySceneChange) {
    MusicWorld m;
    m.w.engine().loadSceneNow("menu");
    m.w.world.step();
    ASSERT_EQ(m.musicObjects().size(), 1u);
    engine::SceneObject& music = *m.musicObjects().front();
    EXPECT_TRUE(music.keepAcrossScenes());
    EXPECT_EQ(music.position(), engine::Vec3(1, 2, 3)) << "made where the starter stands";
    EXPECT_TRUE(m.music().isPlaying());
    const engine::ObjRef first = music.ref();
    double heard = 0;
    // Covers a different scene, a return, a reload of the same scene and leaving again; each load
    // creates another starter that must do nothing.
    for (const char* next : {"elsewhere", "menu", "menu", "elsewhere"}) {
        m.w.world.stepSeconds(0.5f);
        // Read just before the load, so a restart would drop the later time below it.
        heard = m.music().time();
        m.w.engine().loadScene(next);
        m.w.world.step(2);
        EXPECT_EQ(m.musicObjects().size(), 1u) << "after loading " << next;
        // A count of one could also come from a replacement; comparing with the first reference
        // rules that out.
        EXPECT_EQ(m.musicObjects().front(), first.get()) << "the same object after loading " << next;
        EXPECT_TRUE(m.music().isPlaying());
        EXPECT_GT(m.music().time(), heard) << "the music went on without restarting into " << next;
    }
}

TEST(Music, ASwitchedOffSourceIsSwitchedOnAgainTheNextFrame) {
    MusicWorld m;
    m.w.engine().loadSceneNow("elsewhere");
    m.w.world.step();
    m.music().setEnabled(false);
    EXPECT_FALSE(m.music().isPlaying());
    // One frame lets musicPlayer::tick find the source disabled and enable it, after which it
    // plays without a separate call.
    m.w.world.step();
    EXPECT_TRUE(m.music().enabled());
    EXPECT_TRUE(m.music().isPlaying());
}

TEST(Music, AfterAMuteTheNextMenuScreenTurnsTheMusicUpAgain) {
    MusicWorld m;
    m.w.engine().loadSceneNow("elsewhere");
    m.w.world.step();
    // This scene has no menu screen, so the volume stays at 0 until menuManager is created with
    // the next scene.
    m.w.audio().setMasterVolume(0);
    m.w.world.step();
    m.w.engine().loadScene("menu");
    m.w.world.step(2);
    EXPECT_EQ(m.w.audio().masterVolume(), 1);
    EXPECT_TRUE(m.music().isPlaying());
}

TEST(Music, AStarterWithoutATemplateLeavesTheMusicToTheNextStarter) {
    MusicWorld m;
    // The starter is added in code with musicPlayerObject unset, so onCreate warns and returns
    // with initFirstInstance still false.
    m.w.objects().create("Empty starter").add<musicPlayerAlwaysAlive>();
    m.w.world.step();
    EXPECT_FALSE(musicPlayerAlwaysAlive::initFirstInstance);
    m.w.engine().loadSceneNow("menu");
    m.w.world.step();
    EXPECT_EQ(m.musicObjects().size(), 1u);
}
}  // namespace
}  // namespace game::frontend
