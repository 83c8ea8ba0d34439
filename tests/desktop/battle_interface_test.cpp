// The battle's interface at the common desktop sizes (1280x720, 1920x1080, 1366x768, 1024x768)
// and, with touch, at 1280x720 and a phone's 800x360: the counts, gold and strengths sit in the band above the battle, no control covers
// another, every text is large enough, inside its button and clear of the others, and a modal
// panel hides what lies behind it; on touch no control covers the castles and the units tab folds
// the troop cards away.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/desktop/battle_window.hpp"
#include "tests/desktop/display_fixture.hpp"

namespace {
using desktop::testing::BattleWindow;
using desktop::testing::ScreenSize;
using engine::ui::Rect;

class BattleInterface : public desktop::testing::DisplayTest, public ::testing::WithParamInterface<ScreenSize> {};
class TouchInterface : public BattleInterface {};

// Where a label's text itself lies on the screen, as the interface measures it.
Rect textBox(BattleWindow& battle, const engine::ui::Label& label) {
    auto* ui = engine::ui::UiSystem::find(battle.engine());
    const engine::SceneObject* canvas = ui->canvasObjectOf(label.object());
    const float scale = canvas ? canvas->get<engine::ui::Canvas>()->scaleFactor() : 1.0f;
    const Rect area = label.object().get<engine::ui::LayoutRect>()->screenRect();
    return engine::ui::alignText(area, label.preferredSize() * scale, label.align);
}

float pixelSize(BattleWindow& battle, const engine::ui::Label& label) {
    auto* ui = engine::ui::UiSystem::find(battle.engine());
    const engine::SceneObject* canvas = ui->canvasObjectOf(label.object());
    return label.fontSize * (canvas ? canvas->get<engine::ui::Canvas>()->scaleFactor() : 1.0f);
}

const engine::SceneObject* buttonAround(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (p->get<engine::ui::Button>()) return p;
    return nullptr;
}

// The pixels of a button's edge that a text must keep off.
constexpr float frameWidth = 2;

// Every shown text under these roots: at least 9 pixels, inside its button, clear of the others.
void expectTextsRead(BattleWindow& battle, const std::vector<std::string>& roots, const std::string& screen) {
    std::vector<engine::ui::Label*> labels;
    for (const std::string& root : roots) battle.find(root).getAllInChildren(labels);
    std::vector<std::pair<Rect, std::string>> boxes;
    for (engine::ui::Label* label : labels) {
        if (label->text.empty() || label->color.a == 0) continue;
        const std::string name = label->object().name() + " (\"" + label->text + "\") on " + screen;
        EXPECT_GE(pixelSize(battle, *label), 9.0f) << name;
        const Rect box = textBox(battle, *label);
        if (const engine::SceneObject* button = buttonAround(label->object())) {
            // Clear of the button's frame too: a text that runs onto it does not read as inside.
            const Rect face = button->get<engine::ui::LayoutRect>()->screenRect();
            const Rect inner{face.min + engine::Vec2(frameWidth), face.size - engine::Vec2(2 * frameWidth)};
            EXPECT_TRUE(desktop::testing::inside(box, inner, 0)) << name << " runs out of its button: text from (" << box.min.x << ", " << box.min.y << ") to ("
                << box.max().x << ", " << box.max().y << "), button face inside its frame from (" << inner.min.x
                << ", " << inner.min.y << ") to (" << inner.max().x << ", " << inner.max().y << ")";
        }
        for (const auto& [other, otherName] : boxes)
            EXPECT_FALSE(desktop::testing::overlap(box, other)) << name << " overlaps " << otherName;
        boxes.emplace_back(box, name);
    }
}

TEST_P(BattleInterface, EveryTextReadsFitsItsButtonAndKeepsClearOfTheOthers) {
    BattleWindow battle(GetParam());
    expectTextsRead(battle, {"Start panel"}, "the start panel");
    battle.press("Units button");
    expectTextsRead(battle, {"shop panel"}, "the unit shop");
    battle.press("Close shop button");
    battle.start();
    battle.show("gold warning");
    battle.show("added gold text");
    std::vector<std::string> hud = {"Game panel"};
    if (GetParam().touch) hud.push_back("Buttons");
    battle.frames();
    expectTextsRead(battle, hud, "the battle");
    engine::SceneObject& award = battle.show("Gem award");
    battle.find("Gem award text").get<engine::ui::Label>()->text = "15";
    battle.frames();
    expectTextsRead(battle, {"Gem award"}, "the gem award");
    award.setActive(false);
    battle.press("Settings button");
    for (const char* tab : {"General tab", "Music tab", "Lighting tab", "Camera tab"}) {
        battle.press(tab);
        expectTextsRead(battle, {"Settings window"}, std::string("the settings, ") + tab);
    }
}

TEST_P(BattleInterface, TheBandHoldsTheCountsAndNoControlCoversAnother) {
    BattleWindow battle(GetParam());
    battle.start();
    battle.show("gold warning");
    battle.show("added gold text");
    if (!battle.engine().objects().find("Minimap view")) battle.press("Show/hide minimap");  // it is laid out too
    battle.frames();
    const Rect band = battle.rectOf("Top band");
    EXPECT_GE(band.min.y, battle.viewport().max().y - 1) << "the battle is drawn below the band, not under it";
    for (const char* name : {"gold text", "added gold text", "gold warning", "Player castle strength text",
                             "Enemy castle strength text", "Amount of units label"})
        EXPECT_TRUE(desktop::testing::inside(textBox(battle, *battle.find(name).get<engine::ui::Label>()), band))
            << name << " is not in the band";

    std::vector<std::string> controls = {"Gold coin", "Player castle strength trough", "Enemy castle strength trough",
                                         "Turn camera button", "Show/hide minimap", "Settings button",
                                         "Character panel", "Bomb button", "Character selection button",
                                         "Surrender button", "Minimap view"};
    if (!GetParam().touch) controls.emplace_back("Show/hide units");  // on touch the units tab does its work
    if (GetParam().touch) {
        controls.insert(controls.end(), {"Camera left button", "Camera right button", "Camera up button",
                                         "Camera down button"});
        controls.insert(controls.end(), {"Deploy units button", "Switch selection mode button", "Mobile units button"});
    }
    std::vector<Rect> rects;
    for (const std::string& name : controls) rects.push_back(battle.rectOf(name));
    for (const char* label : {"gold text", "added gold text", "gold warning", "Player castle strength text",
                              "Enemy castle strength text", "Amount of units label"}) {
        controls.emplace_back(label);
        rects.push_back(textBox(battle, *battle.find(label).get<engine::ui::Label>()));
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(desktop::testing::overlap(rects[i], rects[j])) << controls[i] << " and " << controls[j];
}

// The castles as drawn, with nothing of the interface over them: two frames of the stopped battle
// that differ only in the castles being there (without their shadows, which fall on the field).
struct CastlePictures {
    desktop::Pixels with, without;
};

CastlePictures castlesDrawn(BattleWindow& battle) {
    std::vector<engine::SceneObject*> parts;
    for (const char* tag : {"Player Castle", "Enemy Castle"})
        for (engine::SceneObject* part : battle.engine().objects().findAllWithTag(tag)) parts.push_back(part);
    std::vector<engine::MeshRenderer*> renderers;
    for (engine::SceneObject* part : parts) part->getAllInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) r->setCastShadows(false);
    battle.frames(2);
    CastlePictures out;
    out.with = battle.capture();
    for (engine::MeshRenderer* r : renderers) r->setEnabled(false);  // drawn no more, still standing
    out.without = battle.capture();
    for (engine::MeshRenderer* r : renderers) r->setEnabled(true);
    for (engine::MeshRenderer* r : renderers) r->setCastShadows(true);
    return out;
}

// On touch the castles must stay in sight: no touch control, troop card or bar lies over a part of
// the player's castle as the battle starts, nor over the enemy's castle with the camera moved up
// to it, at a 16:9 screen's size as at a phone's.
TEST_P(TouchInterface, NoControlCoversTheCastles) {
    BattleWindow battle(GetParam());
    battle.start();
    battle.frames();
    battle.engine().setTimeScale(0);  // units stand still between the pictures
    std::vector<std::pair<std::string, Rect>> shown;
    for (const char* root : {"Game panel", "Buttons"})
        for (engine::SceneObject* child : battle.find(root).children())
            if (child->activeInHierarchy() && child->get<engine::ui::Image>() && child->name() != "Top band")
                shown.emplace_back(child->name(), battle.rectOf(child->name()));
    ASSERT_GE(shown.size(), 10u) << "the battle's controls were not found";
    engine::SceneObject& view = battle.find("Main Camera");
    battle.find("Game panel").setActive(false);
    battle.find("Mobile").setActive(false);
    battle.frames(2);
    for (float z : {view.position().z, 24.0f}) {
        view.setPosition({0, view.position().y, z});
        const CastlePictures castles = castlesDrawn(battle);
        for (const auto& [name, control] : shown) {
            const Rect covered = desktop::testing::changedBetween(castles.with, castles.without, control);
            EXPECT_EQ(covered.size.x * covered.size.y, 0)
                << name << " covers the castle from (" << covered.min.x << ", " << covered.min.y << ") to ("
                << covered.max().x << ", " << covered.max().y << ") with the camera at z " << z;
        }
    }
}

// The units tab above the troop cards folds them away, to see the field they cover, and back.
TEST_P(TouchInterface, TheUnitsTabFoldsTheTroopCardsAwayAndBack) {
    BattleWindow battle(GetParam());
    battle.start();
    engine::SceneObject& cards = battle.find("Character panel");
    battle.press("Mobile units button");
    EXPECT_FALSE(cards.activeSelf()) << "the first tap folds the troop cards away";
    battle.press("Mobile units button");
    EXPECT_TRUE(cards.activeSelf()) << "the second tap brings them back";
}

// Inside a panel, clear of the edge pixels it covers only in part.
Rect within(const Rect& r) {
    return {r.min + engine::Vec2(2), r.size - engine::Vec2(4)};
}

// Drawn twice, with what lies behind the panel shown and hidden: inside the panel nothing changes.
TEST_P(BattleInterface, AModalPanelHidesWhatLiesBehindIt) {
    BattleWindow battle(GetParam());
    battle.press("Units button");
    const Rect shop = within(battle.rectOf("shop panel"));
    std::vector<engine::SceneObject*> behind;
    for (engine::SceneObject* child : battle.find("Start panel").children())
        if (child->activeSelf()) behind.push_back(child);
    if (GetParam().touch)  // and nothing of the touch layout's own layer may lie over it either
        for (engine::SceneObject* child : battle.find("Mobile").children())
            if (child->activeSelf()) behind.push_back(child);
    const desktop::Pixels over = battle.capture();
    for (engine::SceneObject* o : behind) o->setActive(false);
    const Rect changed = desktop::testing::changedBetween(over, battle.capture(), shop, 6);
    EXPECT_EQ(changed.size.x * changed.size.y, 0) << "the start panel shows through the shop";
    for (engine::SceneObject* o : behind) o->setActive(true);
    battle.press("Close shop button");

    battle.start();
    battle.press("Settings button");
    const Rect window = within(battle.rectOf("Settings window"));
    engine::SceneObject& game = battle.find("Game panel");
    const desktop::Pixels withHud = battle.capture();
    game.setActive(false);
    const Rect showing = desktop::testing::changedBetween(withHud, battle.capture(), window, 6);
    EXPECT_EQ(showing.size.x * showing.size.y, 0) << "the battle's interface shows through the settings";
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchInterface,
                         ::testing::Values(ScreenSize{800, 360, true}, ScreenSize{1280, 720, true}),
                         [](const auto& info) { return info.param.name(); });
INSTANTIATE_TEST_SUITE_P(Screens, BattleInterface,
                         ::testing::Values(ScreenSize{1280, 720, false}, ScreenSize{1920, 1080, false},
                                           ScreenSize{1366, 768, false}, ScreenSize{1024, 768, false},
                                           ScreenSize{800, 360, true}, ScreenSize{1280, 720, true}),
                         [](const auto& info) { return info.param.name() + (info.param.touch ? "Touch" : "Desk"); });
}  // namespace
