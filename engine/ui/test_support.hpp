/*
 * Provides the world the interface tests run in. UiWorld registers the widget types, Probe and
 * PointerLog, starts a test world and installs the interface system; its helpers then build
 * canvases and widgets and move the pointer. PointerLog components write to one static journal,
 * which shows the order of events across objects. Constructing a UiWorld clears that journal, so a
 * test should not build a second one while it still needs the first one's entries.
 */
#pragma once
// Small widget scenes for the interface's tests.
#include <string>
#include <vector>

#include "engine/testing/probe.hpp"
#include "engine/testing/test_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui::test {
// Writes every pointer event its object hears into a shared journal: "press:Name".
class PointerLog : public Behaviour {
  public:
    // Shared by every PointerLog, so entries from different widgets stay in the order they were
    // heard.
    static std::vector<std::string> journal;
    static std::vector<Vec2> drags;
    void onPointerEnter(const PointerEvent&) override { note("enter"); }
    void onPointerExit(const PointerEvent&) override { note("exit"); }
    void onPointerPress(const PointerEvent&) override { note("press"); }
    void onPointerRelease(const PointerEvent&) override { note("release"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }
    void onPointerDrag(const PointerEvent& e) override {
        note("drag");
        // The journal holds only names, so the movement of each drag is kept here, one entry per
        // "drag" line.
        drags.push_back(e.delta);
    }
    void note(const char* what) { journal.push_back(std::string(what) + ":" + object().name()); }
};
inline std::vector<std::string> PointerLog::journal;
inline std::vector<Vec2> PointerLog::drags;

inline void registerForTests(Registry& r) {
    registerUiTypes(r);
    engine::testing::registerProbe(r);
    r.add<PointerLog>("PointerLog");
}

// Layout values for a test widget. The defaults give a 100×100 box centred on its parent.
struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 offset{0, 0};
};

class UiWorld {
  public:
    using Registration = engine::testing::TestWorld::Registration;
    // The registration callback adds the test types first and then the caller's own from `more`,
    // if given.
    explicit UiWorld(Vec2 screen = {1280, 720}, std::string assetsDir = {}, const Registration& more = {})
        : world_(
              [&](Registry& r) {
                  registerForTests(r);
                  if (more) more(r);
              },
              options(screen, std::move(assetsDir))),
          ui_(installUi(world_.engine())) {
        PointerLog::journal.clear();
        PointerLog::drags.clear();
    }

    engine::testing::TestWorld& world() { return world_; }
    UiSystem& ui() { return ui_; }
    InputState& input() { return world_.input(); }

    // A screen canvas scaled from 1280×720.
    SceneObject& canvas(const std::string& name = "Canvas", int sortOrder = 0) {
        SceneObject& o = world_.objects().create(name);
        o.add<Canvas>().sortOrder = sortOrder;
        o.add<LayoutRect>();
        return o;
    }

    SceneObject& widget(const std::string& name, SceneObject& parent, const Placement& p = {}) {
        SceneObject& o = world_.objects().create(name, &parent);
        auto& r = o.add<LayoutRect>();
        r.anchorMin = p.anchorMin;
        r.anchorMax = p.anchorMax;
        r.pivot = p.pivot;
        r.size = p.size;
        r.offset = p.offset;
        return o;
    }

    // A widget with an image (which catches the pointer) and a pointer journal.
    SceneObject& target(const std::string& name, SceneObject& parent, const Placement& p = {}) {
        // The Image matters even where nothing is drawn: without it the widget would not catch the
        // pointer and the log would stay empty.
        SceneObject& o = widget(name, parent, p);
        o.add<Image>();
        o.add<PointerLog>();
        return o;
    }

    // Puts the pointer somewhere and runs a frame.
    void pointAt(Vec2 at) {
        // The position is set before the step so that this frame already sees it.
        input().setPointer(at);
        world_.step();
    }

  private:
    static engine::testing::TestWorldOptions options(Vec2 screen, std::string assetsDir) {
        engine::testing::TestWorldOptions o;
        o.screenSize = screen;
        o.assetsDir = std::move(assetsDir);
        return o;
    }
    engine::testing::TestWorld world_;
    UiSystem& ui_;
};

// Shorthand for a centred widget moved by `offset`; anchors and pivot keep their defaults. On a
// 1280×720 canvas, {0, 100} puts its centre at (640, 460).
inline Placement at(Vec2 offset, Vec2 size = {100, 100}) {
    return {.size = size, .offset = offset};
}
}  // namespace engine::ui::test
