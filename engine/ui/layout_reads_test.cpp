#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/slider.hpp"
#include "engine/ui/test_support.hpp"

// The frame's layout asks the memory for what the last one read of each canvas, a few canvases
// ahead: whatever comes, changes or goes between two frames, it must lay out exactly what a
// layout with nothing to ask for does.
namespace engine::ui {
namespace {
using test::UiWorld;

// A unit's health bar: a world canvas with a background, an inset and a fill the slider moves.
struct HealthBar {
    SceneObject* canvas = nullptr;
    Slider* slider = nullptr;
    LayoutRect* fill = nullptr;
};

HealthBar makeBar(UiWorld& w, const std::string& name, Vec3 at) {
    HealthBar bar;
    SceneObject& canvas = w.world().objects().create(name);
    auto& c = canvas.add<Canvas>();
    c.space = CanvasSpace::world;
    c.receivesPointer = false;
    canvas.add<LayoutRect>().size = {100, 22};
    canvas.setPosition(at);
    SceneObject& back =
        w.widget("Healthbar", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    back.add<Image>();
    SceneObject& inset =
        w.widget("Inset", back, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-6, -6}});
    SceneObject& fill = w.widget("Fill", inset, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    fill.add<Image>();
    bar.canvas = &canvas;
    bar.fill = fill.get<LayoutRect>();
    bar.slider = &back.add<Slider>();
    bar.slider->maxValue = 10;
    bar.slider->setValue(10);
    bar.slider->fill = Ref<LayoutRect>(bar.fill);
    return bar;
}

// The same layout, node by node and to the bit.
void expectSameLayout(const std::vector<WidgetNode>& got, const std::vector<WidgetNode>& plain,
                      const std::string& when) {
    ASSERT_EQ(got.size(), plain.size()) << when;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string at = when + ", node " + std::to_string(i);
        EXPECT_EQ(got[i].object.get(), plain[i].object.get()) << at;
        EXPECT_EQ(got[i].rect, plain[i].rect) << at;
        EXPECT_EQ(got[i].canvas, plain[i].canvas) << at;
        EXPECT_TRUE(got[i].screen == plain[i].screen) << at;
        EXPECT_EQ(got[i].alpha, plain[i].alpha) << at;
        EXPECT_EQ(got[i].depth, plain[i].depth) << at;
        EXPECT_EQ(got[i].visible, plain[i].visible) << at;
        EXPECT_EQ(got[i].interactable, plain[i].interactable) << at;
        EXPECT_EQ(got[i].target, plain[i].target) << at;
    }
}

TEST(LayoutAhead, BarsThatMoveChangeHideGoAndComeAreLaidOutAsWithNothingAskedFor) {
    UiWorld w;
    const ViewInfo view{glm::orthoLH_NO(0.0f, 1280.0f, 0.0f, 720.0f, -100.0f, 100.0f), {1280, 720}};
    w.ui().setViewSource([&] { return view; });
    SceneObject& hud = w.canvas("Hud");
    w.target("Button", hud, test::at({-500, 300}));
    std::vector<HealthBar> bars;
    for (int i = 0; i < 12; ++i)
        bars.push_back(makeBar(w, "Bar " + std::to_string(i), {100.0f + 90.0f * i, 300, 0}));

    // Each frame changes the scene, then the frame's layout is held against a fresh one.
    const std::vector<std::pair<std::string, std::function<void()>>> frames = {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"bars moved",
         [&] {
             bars[0].canvas->setPosition({140, 330, 0});
             bars[5].canvas->setPosition({560, 100, 0});
             bars[11].canvas->setLocalScale({0.5f, 0.5f, 0.5f});
         }},
        {"values changed",
         [&] {
             bars[2].slider->setValue(4);
             bars[7].slider->setValue(0);
         }},
        {"bars hidden",
         [&] {
             bars[3].canvas->setActive(false);
             bars[8].canvas->get<Canvas>()->setEnabled(false);
         }},
        {"a bar removed",
         [&] {
             w.world().objects().removeNow(*bars[4].canvas);
             bars.erase(bars.begin() + 4);
         }},
        {"a bar added and one shown again",
         [&] {
             bars.push_back(makeBar(w, "Bar 12", {700, 500, 0}));
             bars[2].canvas->setActive(true);
             bars[3].canvas->setActive(true);
         }},
        {"a widget inside a bar hidden and the bars moved again",
         [&] {
             bars[1].fill->object().setActive(false);
             for (HealthBar& b : bars) b.canvas->setPosition(b.canvas->position() + Vec3(3, -2, 0));
         }},
    };
    for (const auto& [when, change] : frames) {
        change();
        w.world().step();
        std::vector<Canvas*> canvases{hud.get<Canvas>()};
        for (const HealthBar& b : bars) canvases.push_back(b.canvas->get<Canvas>());
        const std::vector<WidgetNode> got = w.ui().widgets();
        LayoutPass plain;
        plain.run(canvases, w.world().engine().screenSize(), view);
        expectSameLayout(got, plain.nodes(), when);
    }
    // The fill of the bar at 4 of 10 spans four tenths of its 94-unit inset.
    EXPECT_NEAR(bars[2].fill->screenRect().size.x, 0.4f * 94, 1e-3f);
    EXPECT_NEAR(bars[6].fill->screenRect().size.x, 0, 1e-3f) << "the bar at 0 of 10 has no fill";
}
}  // namespace
}  // namespace engine::ui
