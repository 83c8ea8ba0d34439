// The battle as a player sees it, at a desktop's 1280x720 and a phone's 800x360: a troop by the
// castle is large enough to tell apart, its health bar and selection ring read, a health bar's
// background frames its fill, and no camera position the controls allow shows anything but the
// world round the field.
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/battle/character.hpp"
#include "game/camera/camera_keys.hpp"
#include "game/camera/camera_moves.hpp"
#include "game/online/unit.hpp"
#include "tests/desktop/battle_window.hpp"
#include "tests/desktop/display_fixture.hpp"

namespace {
using desktop::testing::BattleWindow;
using desktop::testing::ScreenSize;

struct Sizes {
    ScreenSize screen;
    float troop;      // least height in pixels of a troop just in front of the player's gate
    float healthBar;  // least height of its health bar
    float ring;       // least width of its selection ring
};
void PrintTo(const Sizes& s, std::ostream* out) {
    PrintTo(s.screen, out);
    *out << ", troop " << s.troop << " px, health bar " << s.healthBar << " px, ring " << s.ring << " px";
}

class BattleLook : public desktop::testing::DisplayTest, public ::testing::WithParamInterface<Sizes> {};

TEST_P(BattleLook, ATroopByTheCastleItsHealthBarAndItsRingAreLargeEnough) {
    BattleWindow battle(GetParam().screen);
    battle.start();
    battle.engine().setTimeScale(0);  // a still picture: nobody walks between the captures
    engine::SceneObject& troop = battle.engine().place("Footman", {0, 0, -44}, engine::Quat(1, 0, 0, 0));
    battle.frames(2);
    std::vector<engine::MeshRenderer*> parts;
    troop.getAllInChildren(parts);
    for (engine::MeshRenderer* r : parts) r->setCastShadows(false);  // the troop alone, not its shadow
    battle.frames();
    const desktop::Pixels with = battle.capture();
    troop.setActive(false);
    const desktop::Pixels without = battle.capture();
    // Only the battle's picture: the unit count in the band above changes too.
    const engine::ui::Rect drawn = desktop::testing::changedBetween(with, without, battle.viewport());
    EXPECT_GE(drawn.size.y, GetParam().troop) << "a footman 4 units in front of the gate";
    troop.setActive(true);

    troop.get<game::battle::Character>()->lives -= 30;  // its health bar shows once it is hurt
    battle.frames(2);
    const engine::ui::Rect bar = troop.findChild("Health/Healthbar")->get<engine::ui::LayoutRect>()->screenRect();
    EXPECT_GE(bar.size.y, GetParam().healthBar);
    EXPECT_GE(bar.size.x, 3 * GetParam().healthBar);

    engine::SceneObject& ring = *troop.findChild("selected object");
    for (engine::SceneObject* part : {troop.findChild("Health"), troop.findChild("Body"), troop.findChild("LegL"),
                                      troop.findChild("LegR")})
        part->setActive(false);
    ring.setActive(false);
    const desktop::Pixels plain = battle.capture();
    ring.setActive(true);
    const engine::ui::Rect marker = desktop::testing::changedBetween(battle.capture(), plain, battle.viewport());
    EXPECT_GE(marker.size.x, GetParam().ring) << "the selection ring round its feet";
    battle.save("troop-by-the-castle");
}

// A hurt troop's health bar, near the camera and far off, as the battle starts and with the wheel
// zoomed fully in and out: between 1.2% and 2.4% of the picture's height (8 to 16 pixels on a
// desktop, 4 to 8 on a phone), never the heavy bar a close camera would make of it.
TEST_P(BattleLook, AHealthBarKeepsAModestReadableHeightAtEveryZoom) {
    BattleWindow battle(GetParam().screen);
    battle.start();
    battle.engine().setTimeScale(0);
    engine::SceneObject& view = battle.find("Main Camera");
    const auto& keys = *view.get<game::camera::CameraKeys>();
    const float picture = battle.viewport().size.y;
    struct Zoom {
        const char* name;
        float distance;  // along the view from where the battle starts
    };
    for (const Zoom zoom : {Zoom{"as the battle starts", 0}, Zoom{"zoomed in", 1000}, Zoom{"zoomed out", -1000}}) {
        game::camera::zoomAlongView(view, zoom.distance, keys.lowest, keys.highest);
        for (float z : {-44.0f, -30.0f, -10.0f, 30.0f}) {
            engine::SceneObject& troop = battle.engine().place("Footman", {0, 0, z}, engine::Quat(1, 0, 0, 0));
            battle.frames(2);
            troop.get<game::battle::Character>()->lives -= 30;
            battle.frames(2);
            const engine::ui::Rect bar = troop.findChild("Health/Healthbar")->get<engine::ui::LayoutRect>()->screenRect();
            if (bar.max().y > 0 && bar.min.y < picture) {  // in the picture
                EXPECT_GE(bar.size.y, 0.012f * picture) << "a troop at z " << z << ", " << zoom.name;
                EXPECT_LE(bar.size.y, 0.024f * picture) << "a troop at z " << z << ", " << zoom.name;
            }
            battle.engine().objects().remove(troop);
        }
        view.setPosition({0, 28, -60});
    }
}

// A hurt troop's health bar, of either battle, wherever the troop stands in the picture (off to a
// side, where the bar turned to the camera comes out slanted, near and far): the dark background
// frames the green fill with a thin margin, even at its top, bottom and left end.
TEST_P(BattleLook, AHealthBarsBackgroundFramesItsFillWithAThinEvenMargin) {
    BattleWindow battle(GetParam().screen);
    battle.start();
    battle.engine().setTimeScale(0);
    struct Bar {
        const char* troop;
        const char* background;
        const char* fill;
    };
    const Bar bars[] = {{"Footman", "Health/Healthbar", "Health/Healthbar/Health inset/Fill"},
                        {"Online footman", "Health/Health frame", "Health/Health frame/Health inset/Fill"}};
    for (const Bar& kind : bars)
        for (const engine::Vec3 at : {engine::Vec3(-25, 0, -30), engine::Vec3(20, 0, -10), engine::Vec3(0, 0, -44),
                                      engine::Vec3(-30, 0, 25)}) {
            engine::SceneObject& troop = battle.engine().place(kind.troop, at, engine::Quat(1, 0, 0, 0));
            if (auto* own = troop.get<game::battle::Character>()) {
                battle.frames(2);
                own->lives -= 30;  // its health bar shows once it is hurt
            } else {
                troop.get<game::online::Unit>()->setEnabled(false);  // no room here: only its bar is looked at
            }
            battle.frames(2);
            const auto rectOf = [&](const char* path) {
                return troop.findChild(path)->get<engine::ui::LayoutRect>()->screenRect();
            };
            const engine::ui::Rect back = rectOf(kind.background), fill = rectOf(kind.fill);
            const float left = fill.min.x - back.min.x, bottom = fill.min.y - back.min.y,
                        top = back.max().y - fill.max().y;
            const std::string where = std::string(kind.troop) + " at x " + std::to_string(at.x) + ", z " +
                                      std::to_string(at.z) + ": margins left " + std::to_string(left) + ", bottom " +
                                      std::to_string(bottom) + ", top " + std::to_string(top) + " of a bar " +
                                      std::to_string(back.size.y) + " px tall";
            EXPECT_GT(bottom, 0.3f) << where;
            EXPECT_LE(top, 0.2f * back.size.y) << where;
            EXPECT_NEAR(top, bottom, 0.5f) << where;
            EXPECT_NEAR(left, bottom, 0.5f) << where;
            battle.engine().objects().remove(troop);
        }
}

// A hurt troop placed facing its own castle turns round as it starts to walk, a little each frame
// after the behaviours have run: its health bar stays flat in the picture all the while (turned
// with the troop, the box drawn round it came out half as tall again, the green fill floating in
// a dark block).
TEST_P(BattleLook, AHealthBarStaysFlatWhileItsTroopTurnsAsItWalks) {
    BattleWindow battle(GetParam().screen);
    battle.start();
    const engine::Quat facingHome = glm::angleAxis(glm::pi<float>(), engine::Vec3(0, 1, 0));
    engine::SceneObject& troop = battle.engine().place("Footman", {-10, 0, -30}, facingHome);
    battle.frames(2);
    troop.get<game::battle::Character>()->lives -= 30;
    const engine::Vec3 forwardAtStart = troop.forward();
    for (int frame = 0; frame < 20; ++frame) {
        battle.frames(1);
        const engine::ui::Rect back = troop.findChild("Health/Healthbar")->get<engine::ui::LayoutRect>()->screenRect();
        const engine::ui::Rect fill =
            troop.findChild("Health/Healthbar/Health inset/Fill")->get<engine::ui::LayoutRect>()->screenRect();
        const float bottom = fill.min.y - back.min.y, top = back.max().y - fill.max().y;
        EXPECT_LE(back.size.y, 0.3f * back.size.x) << "frame " << frame;
        EXPECT_NEAR(top, bottom, 0.5f) << "frame " << frame;
    }
    EXPECT_LT(glm::dot(troop.forward(), forwardAtStart), 0.9f) << "the troop turned while it was looked at";
}

// The camera goes to each border of its rectangle, in each of the four quarter turns, as high as
// the wheel lets it: the edges of the picture show the world, never the colour behind it.
TEST_P(BattleLook, NoCameraPositionTheControlsAllowShowsTheVoid) {
    BattleWindow battle(GetParam().screen);
    battle.start();
    engine::SceneObject& view = battle.find("Main Camera");
    const engine::Color voidColour{1, 0, 1, 1};
    view.get<engine::Camera>()->clearColor = voidColour;
    const float highest = view.get<game::camera::CameraKeys>()->highest;
    const engine::Vec2 borders[] = {{-1000, 0}, {1000, 0}, {0, -1000}, {0, 1000}};
    for (int turn = 0; turn < 4; ++turn) {
        for (const engine::Vec2& beyond : borders) {
            game::camera::zoomAlongView(view, -1000, 0, highest);
            const engine::Vec3 at = view.position();
            view.setPosition({beyond.x ? beyond.x : at.x, at.y, beyond.y ? beyond.y : at.z});
            battle.frames();  // the border clamp brings it back onto the border
            const desktop::Pixels& shot = battle.capture();
            const engine::ui::Rect vp = battle.viewport();
            int voids = 0;
            const int x0 = static_cast<int>(vp.min.x), x1 = static_cast<int>(vp.max().x) - 1;
            const int y0 = static_cast<int>(vp.min.y), y1 = static_cast<int>(vp.max().y) - 1;
            const auto isVoid = [&](int x, int y) {
                const auto p = desktop::testing::pixelAt(shot, x, y);
                return p.r > 230 && p.g < 30 && p.b > 230;
            };
            for (int x = x0; x <= x1; ++x) voids += isVoid(x, y0) + isVoid(x, y1);
            for (int y = y0; y <= y1; ++y) voids += isVoid(x0, y) + isVoid(x1, y);
            EXPECT_EQ(voids, 0) << "turn " << turn << " towards (" << beyond.x << ", " << beyond.y << ") at "
                                << view.position().x << ", " << view.position().y << ", " << view.position().z;
            if (voids) battle.save("void");
        }
        game::camera::quarterTurn(view);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleLook,
                         ::testing::Values(Sizes{{1280, 720, false}, 40, 9, 40}, Sizes{{800, 360, true}, 16, 5, 20}),
                         [](const auto& info) { return info.param.screen.name(); });
}  // namespace
