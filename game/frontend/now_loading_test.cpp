/*
 * Follows the loading overlay from hidden to opaque and back, by setting canFade as a routine
 * would and counting frames. The expected alphas rest on a step of 1/60 s and a fade rate of 2 per
 * second, which gives 2/60 a frame. The last test checks interface groups that take their opacity
 * from the overlay.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/group_opacity.hpp"
#include "game/frontend/loading_fade_link.hpp"
#include "game/frontend/test_support.hpp"

namespace game::frontend {
namespace {
using testing::FrontEndWorld;

// The overlay starts at an odd position with alpha 0.9, so hiding it makes a visible difference.
// The two pointers refer to components held by the world and do not own them.
struct OverlayScene {
    OverlayScene() {
        auto& o = w.objects().create("Loading overlay");
        o.setPosition({4, 4, 4});
        renderer = &o.add<engine::MeshRenderer>();
        renderer->setMesh({"box"});
        renderer->setColor({0.2f, 0.1f, 0.05f, 0.9f});
        overlay = &o.add<nowLoading>();
    }
    FrontEndWorld w;
    engine::MeshRenderer* renderer = nullptr;
    nowLoading* overlay = nullptr;
};

TEST(LoadingOverlay, WaitsOutOfSightUntilASceneChangeIsUnderWay) {
    OverlayScene s;
    nowLoading::canFade = true;  // left set by the scene before, which had no overlay
    // The overlay's first frame calls hide(), which clears the stale flag before tick can start a
    // fade from it.
    s.w.world.step();
    EXPECT_FALSE(nowLoading::canFade);
    EXPECT_FALSE(s.overlay->fadeFlag);
    EXPECT_EQ(s.overlay->object().position(), engine::Vec3(0, -3, 0));
    EXPECT_EQ(s.renderer->color(), engine::Color(0.2f, 0.1f, 0.05f, 0)) << "red, green and blue are kept";
    s.w.world.step(30);
    EXPECT_EQ(s.renderer->color().a, 0);
}

TEST(LoadingOverlay, FadesInOnceInAboutHalfASecondOfGameTime) {
    OverlayScene s;
    s.w.world.step();
    nowLoading::canFade = true;
    s.w.world.step();
    EXPECT_TRUE(s.overlay->fadeFlag);
    EXPECT_EQ(s.overlay->object().position(), engine::Vec3(0, 7.5f, 0));
    EXPECT_NEAR(s.renderer->color().a, 2 / 60.0f, 1e-5);
    s.w.world.step(10);
    const float midway = s.renderer->color().a;
    // Eleven frames have faded by now, the first and these ten: 11 * 2/60 = 22/60.
    EXPECT_NEAR(midway, 22 / 60.0f, 1e-4);
    nowLoading::canFade = true;  // set again by a second routine: no second fade
    s.w.world.step();
    EXPECT_GT(s.renderer->color().a, midway);
    // This makes 32 frames in all, while alpha reaches 1 after about 30. The loop stops at the
    // first value not below 1, so it may overshoot by at most one step of 2/60.
    s.w.world.step(20);
    const float last = s.renderer->color().a;
    EXPECT_GE(last, 1);
    EXPECT_LT(last, 1 + 2 / 60.0f + 1e-4);
    s.w.world.step(30);
    EXPECT_EQ(s.renderer->color().a, last) << "stays opaque until the scene is replaced";
    EXPECT_EQ(s.renderer->color().r, 0.2f);
}

TEST(LoadingOverlay, GoesAwayWhenTheSceneChangeFails) {
    OverlayScene s;
    s.w.world.step();
    nowLoading::canFade = true;
    // Forty frames outlast the fade of about thirty, so the overlay is opaque when the load fails.
    s.w.world.step(40);
    ASSERT_GE(s.renderer->color().a, 1);
    s.w.engine().loadScene("a scene this build does not have");
    // The failed load changes the engine's count, tick sees that it differs from the one noted
    // when the fade began, and hides the overlay.
    s.w.world.step(2);
    EXPECT_FALSE(nowLoading::canFade);
    EXPECT_FALSE(s.overlay->fadeFlag);
    EXPECT_EQ(s.renderer->color().a, 0);
    EXPECT_EQ(s.overlay->object().position(), engine::Vec3(0, -3, 0));
    nowLoading::canFade = true;  // the player tries again: the overlay fades in again
    s.w.world.step(5);
    EXPECT_GT(s.renderer->color().a, 0);
}

TEST(LoadingOverlay, StandsStillWhileGameTimeIsStopped) {
    OverlayScene s;
    s.w.world.step();
    nowLoading::canFade = true;
    s.w.engine().setTimeScale(0);
    // The fade does start and runs each frame, but a delta of 0 adds nothing to its alpha.
    s.w.world.step(60);
    EXPECT_TRUE(s.overlay->fadeFlag);
    EXPECT_EQ(s.renderer->color().a, 0);
    s.w.engine().setTimeScale(1);
    // At 2/60 a frame, 30 frames would just reach 1; one more absorbs rounding.
    s.w.world.step(31);
    EXPECT_GE(s.renderer->color().a, 1);
}

// The flag is lowered by an overlay's hide(), so with no overlay it stays up until one in a later
// scene clears it.
TEST(LoadingOverlay, ASceneWithoutAnOverlayLeavesTheFlagSet) {
    FrontEndWorld w;
    w.world.step();
    nowLoading::canFade = true;
    w.world.step(60);
    EXPECT_TRUE(nowLoading::canFade);
}

// Interface widgets are drawn over the scene, so those tied to the overlay follow its alpha.
TEST(LoadingFadeLink, LabelsFadeOutAndTheLoadingNoteFadesInWithTheOverlay) {
    OverlayScene s;
    // Builds a group with its link; showWhileLoading decides whether the group follows the
    // overlay's alpha or its complement.
    auto add = [&](const char* name, bool showWhileLoading) -> engine::ui::GroupOpacity& {
        auto& o = s.w.objects().create(name);
        auto& group = o.add<engine::ui::GroupOpacity>();
        o.add<LoadingFadeLink>().showWhileLoading = showWhileLoading;
        return group;
    };
    auto& labels = add("Labels", false);
    auto& note = add("Loading note", true);
    s.w.world.step();
    EXPECT_EQ(labels.alpha, 1);
    EXPECT_EQ(note.alpha, 0);
    nowLoading::canFade = true;
    s.w.world.step(15);
    // Fifteen frames give 15 * 2/60 = 0.5, where both groups meet.
    EXPECT_NEAR(labels.alpha, 0.5f, 1e-4);
    EXPECT_NEAR(note.alpha, 0.5f, 1e-4);
    s.w.world.step(20);
    // The overlay's own alpha may end slightly above 1, yet the groups must finish at exactly 0
    // and 1.
    EXPECT_EQ(labels.alpha, 0);
    EXPECT_EQ(note.alpha, 1);
}
}  // namespace
}  // namespace game::frontend
