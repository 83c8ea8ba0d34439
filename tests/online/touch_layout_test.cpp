// The shipped online battle's layouts, touch and desktop (mouse), headless, for each side at a
// 16:9 screen's 1280x720 and a phone's 800x360: each player's start view through the own castle's
// camera, with both castles where the waiting scene puts them. No shown control lies over either
// castle, none over another, and every text is at least 9 pixels tall.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/render_system.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/composition/composition.hpp"
#include "game/online/message_set.hpp"

namespace online_touch_layout {
using engine::ui::Rect;

struct View {
    engine::Vec2 screen;
    bool master;
    bool touch;
};

std::string nameOf(const View& v) {
    return fmt::format("{}{}_{}x{}", v.touch ? "Touch" : "Desktop", v.master ? "MasterClient" : "Client",
                       static_cast<int>(v.screen.x), static_cast<int>(v.screen.y));
}
// How the test runner names a view in its listings and failures.
void PrintTo(const View& v, std::ostream* out) {
    *out << nameOf(v);
}

class BattleLayout : public ::testing::TestWithParam<View> {
  protected:
    engine::testing::TestWorld world{sandkeep::registerGameTypes,
                                     {.assetsDir = SANDKEEP_ASSETS, .screenSize = GetParam().screen}};
    engine::SceneObject* own = nullptr;
    engine::SceneObject* other = nullptr;

    BattleLayout() {
        sandkeep::installServices(world.engine(), GetParam().touch);
        world.engine().loadSceneNow("Online battle");
        // Without a room the battle's start and its waiting part would send the player back to the
        // menu: they stand aside, and the castles are put where the waiting scene puts them.
        for (const char* roomBound : {"Start", "Lobby"}) world.engine().objects().find(roomBound)->setActive(false);
        namespace wire = game::online::wire;
        const engine::SceneObject& castle = world.engine().templates().get(wire::templates::castle);
        const auto place = [&](bool master) {
            const wire::Placement at = wire::castlePlacement(castle.localPosition(), master);
            return &world.engine().objects().copy(castle, at.position, at.rotation);
        };
        own = place(GetParam().master);
        other = place(!GetParam().master);
        // Each player looks through the own castle's camera; the start banner has gone.
        ownCamera().object().setActive(true);
        find("Start banner").setActive(false);
        world.step(2);
    }

    engine::SceneObject& find(const std::string& name) {
        engine::SceneObject* o = world.engine().objects().findIncludingInactive(name);
        if (!o) ADD_FAILURE() << "no '" << name << "' in the battle";
        return *o;
    }
    Rect rectOf(const std::string& name) { return find(name).get<engine::ui::LayoutRect>()->screenRect(); }

    engine::Camera& ownCamera() {
        for (engine::SceneObject* child : own->children())
            if (auto* camera = child->get<engine::Camera>()) return *camera;
        throw std::runtime_error("the castle has no camera");
    }
};

// More than touching: rectangles that share an edge or a corner do not overlap.
bool overlap(const Rect& a, const Rect& b, float slack = 0.5f) {
    return a.min.x + slack < b.max().x && b.min.x + slack < a.max().x && a.min.y + slack < b.max().y &&
           b.min.y + slack < a.max().y;
}

std::string describe(const Rect& r) {
    return fmt::format("({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", r.min.x, r.min.y, r.max().x, r.max().y);
}

// Where each drawn piece of a castle lies on the screen: its mesh's corners (a model's every
// vertex, a primitive's box) through the camera, cut to the screen.
std::vector<std::pair<std::string, Rect>> castleOnScreen(engine::Engine& engine, const engine::SceneObject& castle,
                                                         const engine::Camera& camera, engine::Vec2 screen) {
    engine::RenderSystem& render = engine::renderSystem(engine);
    std::vector<std::pair<std::string, Rect>> out;
    for (engine::SceneObject* part : castle.children()) {
        if (part->get<engine::Camera>()) continue;
        std::vector<engine::MeshRenderer*> renderers;
        part->getAllInChildren(renderers, true);
        for (const engine::MeshRenderer* r : renderers) {
            const engine::MeshId id = render.meshId(r->mesh().name);
            std::vector<engine::Vec3> corners;
            if (const engine::MeshGeometry* geometry = render.geometry(id)) {
                corners = geometry->positions;
            } else if (const auto primitive = render.primitiveOf(id)) {
                const engine::MeshBounds box = engine::primitiveBounds(*primitive);
                for (int c = 0; c < 8; ++c)
                    corners.emplace_back((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                                         (c & 4) ? box.max.z : box.min.z);
            }
            if (corners.empty()) continue;
            engine::Vec2 lo(1e9f), hi(-1e9f);
            for (const engine::Vec3& local : corners) {
                const engine::Vec3 at =
                    camera.worldToScreenPoint(engine::Vec3(r->object().worldMatrix() * engine::Vec4(local, 1)));
                lo = glm::min(lo, engine::Vec2(at)), hi = glm::max(hi, engine::Vec2(at));
            }
            lo = glm::clamp(lo, engine::Vec2(0), screen), hi = glm::clamp(hi, engine::Vec2(0), screen);
            if (hi.x > lo.x && hi.y > lo.y) out.emplace_back(part->name(), Rect{lo, hi - lo});
        }
    }
    return out;
}

// The battle screen's controls, and with the touch layout its buttons, as a player sees them at
// the start.
std::vector<std::string> controlsOf(bool touch) {
    std::vector<std::string> names = {"Own strength",          "Other strength", "Gold panel",      "Troop buttons",
                                      "Bomb loading bar back", "Bomb button",    "Selection button"};
    if (touch)
        names.insert(names.end(), {"Deploy units button", "Switch selection mode button", "Camera left button",
                                   "Camera right button", "Camera up button", "Camera down button"});
    return names;
}

TEST_P(BattleLayout, NoControlCoversEitherCastleInTheStartView) {
    const bool touchShown = world.engine().objects().find("Mobile multiplayer") != nullptr;
    ASSERT_EQ(touchShown, GetParam().touch) << "the touch layout is " << (touchShown ? "there" : "not there");
    const engine::Camera& camera = ownCamera();
    const std::vector<std::string> controls = controlsOf(GetParam().touch);
    for (const auto& [castle, whose] : {std::pair{own, "own"}, std::pair{other, "enemy"}}) {
        const auto pieces = castleOnScreen(world.engine(), *castle, camera, GetParam().screen);
        ASSERT_FALSE(pieces.empty()) << "the " << whose << " castle is out of sight";
        for (const std::string& name : controls) {
            EXPECT_TRUE(find(name).activeInHierarchy()) << name << " is not shown";
            const Rect control = rectOf(name);
            for (const auto& [piece, bounds] : pieces)
                EXPECT_FALSE(overlap(control, bounds)) << name << " at " << describe(control) << " covers the " << whose
                                                       << " castle's " << piece << " at " << describe(bounds);
        }
    }
}

TEST_P(BattleLayout, NoControlCoversAnotherAndEveryTextIsLargeEnough) {
    const std::vector<std::string> controls = controlsOf(GetParam().touch);
    std::vector<Rect> rects;
    for (const std::string& name : controls) rects.push_back(rectOf(name));
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(rects[i], rects[j])) << controls[i] << " and " << controls[j];

    // The troop cards are made when the battle starts: one made here from the button template
    // stands for them.
    world.engine().objects().copy(world.engine().templates().get("Online troop button"), &find("Troop buttons"));
    world.step();
    auto* ui = engine::ui::UiSystem::find(world.engine());
    std::vector<engine::ui::Label*> labels;
    find("Game panel").getAllInChildren(labels, true);
    if (GetParam().touch) find("Mobile multiplayer").getAllInChildren(labels, true);
    ASSERT_FALSE(labels.empty());
    for (const engine::ui::Label* label : labels) {
        const engine::SceneObject* canvas = ui->canvasObjectOf(label->object());
        const float scale = canvas ? canvas->get<engine::ui::Canvas>()->scaleFactor() : 1.0f;
        EXPECT_GE(label->fontSize * scale, 9.0f) << label->object().name();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleLayout,
                         ::testing::ValuesIn([] {
                             std::vector<View> views;
                             for (const bool touch : {true, false})
                                 for (const engine::Vec2 screen : {engine::Vec2(800, 360), engine::Vec2(1280, 720)})
                                     for (const bool master : {true, false}) views.push_back({screen, master, touch});
                             return views;
                         }()),
                         [](const auto& info) { return nameOf(info.param); });
}  // namespace online_touch_layout
