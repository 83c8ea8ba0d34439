#pragma once
// The shipped campaign battle in a hidden window of a given size, for the tests that look at it
// as a player does: what is drawn, where the interface lies and how large its texts come out.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/test_world.hpp"
#include "engine/ui/rect.hpp"
#include "platform/desktop/front_end.hpp"
#include "tests/desktop/scene_fixture.hpp"

namespace desktop::testing {
struct ScreenSize {
    int width, height;
    bool touch;  // the touch layout, as a phone shows it
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
// How the test runner names a size in its listings and failures.
inline void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.name() << (size.touch ? " touch" : " desk");
}

class BattleWindow {
  public:
    explicit BattleWindow(ScreenSize size);
    ~BattleWindow();

    engine::Engine& engine() { return world_->engine(); }
    engine::testing::TestWorld& world() { return *world_; }
    engine::SceneObject& find(const std::string& name);
    // Shows a widget that is hidden until something happens (a warning, an award).
    engine::SceneObject& show(const std::string& name);
    void frames(int n = 1);
    // Clicks a button by its object name and lets the interface settle.
    void press(const std::string& button);
    // Presses the start button and waits until the start panel has faded.
    void start();
    const Pixels& capture();
    // Saves the last capture under the system's temp folder, for looking at when a test fails.
    void save(const std::string& name) const;

    // Where a widget is on the screen (pixels from the bottom-left).
    engine::ui::Rect rectOf(const std::string& name);
    // The main camera's part of the screen, in pixels from the bottom-left.
    engine::ui::Rect viewport();
    ScreenSize size() const { return size_; }

  private:
    ScreenSize size_;
    std::unique_ptr<engine::testing::TestWorld> world_;
    std::unique_ptr<FrontEnd> frontEnd_;
};

// Pixel of a capture counted from the bottom-left, as the interface counts.
Rgb pixelAt(const Pixels& p, int x, int y);

// The bounding box of the pixels inside `within` that differ between two captures, from the
// bottom-left; empty (size 0) when none do.
engine::ui::Rect changedBetween(const Pixels& a, const Pixels& b, const engine::ui::Rect& within, int threshold = 24);

// Where each drawn piece of the castle parts with this tag lies in the main camera's picture: the
// box round the outline of its mesh's corners (a model's every vertex, a primitive's box) through
// the camera, cut to the camera's part of the screen (so a tower half out of the picture counts
// for its part in it). Pieces wholly behind the camera or outside its picture are left out; one
// that reaches behind the camera counts as the whole picture.
struct ScreenPiece {
    std::string name;
    engine::ui::Rect rect;
};
std::vector<ScreenPiece> castleOnScreen(BattleWindow& battle, const std::string& tag);

bool overlap(const engine::ui::Rect& a, const engine::ui::Rect& b, float slack = 0.5f);
bool inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer, float slack = 1.0f);
}  // namespace desktop::testing
