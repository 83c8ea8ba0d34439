#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/ui/group_opacity.hpp"
#include "engine/ui/test_support.hpp"

// The pointer's queries look only at the widgets that catch the pointer: they must answer as a
// look at every widget of the layout, front to back, does.
namespace engine::ui {
namespace {
using test::at;
using test::UiWorld;

constexpr Vec2 screenMiddle{640, 360};

// Every widget under the point that catches the pointer, front to back, from the whole layout.
std::vector<SceneObject*> everyWidgetUnder(UiSystem& ui, Vec2 point) {
    std::vector<SceneObject*> found;
    const auto& nodes = ui.widgets();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->target && it->screen.contains(point) && it->object->activeInHierarchy())
            found.push_back(it->object.get());
    return found;
}

std::string names(const std::vector<SceneObject*>& objects) {
    std::string out;
    for (const SceneObject* o : objects) out += (out.empty() ? "" : ",") + o->name();
    return out;
}

TEST(PointerTargets, QueriesAnswerAsALookAtEveryWidget) {
    UiWorld w;
    w.ui().setViewSource([] {
        return ViewInfo{glm::orthoLH_NO(0.0f, 1280.0f, 0.0f, 720.0f, -100.0f, 100.0f), {1280, 720}};
    });
    // Health bars standing in the world over the same pixels: drawn, never caught.
    for (int i = 0; i < 6; ++i) {
        SceneObject& bar = w.world().objects().create("Bar " + std::to_string(i));
        auto& c = bar.add<Canvas>();
        c.space = CanvasSpace::world;
        c.receivesPointer = false;
        bar.add<LayoutRect>().size = {120, 30};
        bar.setPosition({560.0f + 30.0f * i, 360, 0});
        w.widget("Fill", bar, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}).add<Image>();
    }
    SceneObject& hud = w.canvas("Hud");
    w.target("Back", hud, at({0, 0}, {200, 100}));
    w.target("Front", hud, at({50, 0}, {100, 100}));
    w.target("Hidden", hud, at({0, 0}, {400, 400})).setActive(false);
    SceneObject& quiet = w.widget("Quiet", hud, at({-150, 0}, {60, 60}));
    quiet.add<GroupOpacity>().blocksPointer = false;
    w.target("Ghost", quiet, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    w.widget("Cover", hud, at({0, 0}, {360, 300})).add<Image>().raycastTarget = false;
    SceneObject& menu = w.canvas("Menu", 1);
    w.target("Dialog", menu, at({120, 0}, {100, 100}));
    w.world().step();

    const struct {
        Vec2 point;
        const char* under;  // front to back
    } cases[] = {
        {screenMiddle + Vec2(60, 0), "Front,Back"},
        {screenMiddle + Vec2(-80, 0), "Back"},
        {screenMiddle + Vec2(-150, 0), ""},  // the group lets the pointer through; the cover never catches
        {screenMiddle + Vec2(150, 0), "Dialog"},
        {screenMiddle + Vec2(90, 0), "Dialog,Front,Back"},  // the higher canvas first
        {screenMiddle + Vec2(0, 200), ""},                  // only the hidden widget and the cover
        {{5, 5}, ""},
    };
    for (const auto& c : cases) {
        const std::string where = std::to_string(c.point.x) + "," + std::to_string(c.point.y);
        std::vector<SceneObject*> under;
        w.ui().raycast(c.point, under);
        EXPECT_EQ(names(under), c.under) << where;
        EXPECT_EQ(under, everyWidgetUnder(w.ui(), c.point)) << where;
        EXPECT_EQ(w.ui().topmostAt(c.point), under.empty() ? nullptr : under.front()) << where;
        EXPECT_EQ(w.ui().isOverInterface(c.point), !under.empty()) << where;
    }
}
}  // namespace
}  // namespace engine::ui
