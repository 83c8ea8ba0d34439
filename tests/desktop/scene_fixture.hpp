#pragma once
// A world with the render, interface and effects modules, drawn by the desktop front end in a
// hidden window: what the screenshot tests look at.
#include <functional>
#include <memory>
#include <string>

#include "engine/testing/test_world.hpp"
#include "platform/desktop/front_end.hpp"

namespace desktop::testing {
struct Rgb {
    int r = 0, g = 0, b = 0;
};
// The sum of the three channels: how light a pixel is, for comparing lit and shaded ground.
inline int brightness(Rgb c) {
    return c.r + c.g + c.b;
}
// "(r, g, b)", for failure messages.
inline std::string show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class DrawnWorld {
  public:
    // A world over the assets folder (empty: none), in a window of that size; `more` registers
    // a test's own types.
    DrawnWorld(const std::string& assetsDir, int width, int height,
               const std::function<void(engine::Registry&)>& more = {});
    ~DrawnWorld();

    engine::Engine& engine() { return world_->engine(); }
    FrontEnd& frontEnd() { return *frontEnd_; }
    // Runs frames and returns the last one as it was drawn.
    const Pixels& draw(int frames = 2);
    // A pixel of the last capture, from the top-left.
    Rgb at(int x, int y) const;
    // The pixel under a world point as the main camera sees it.
    Rgb atWorld(engine::Vec3 world) const;
    // Saves the last capture (for looking at it when a test fails).
    void save(const std::string& name) const;

  private:
    std::unique_ptr<engine::testing::TestWorld> world_;
    std::unique_ptr<FrontEnd> frontEnd_;
};

void registerDrawnTypes(engine::Registry& registry);
std::string fixtureAssets();
}  // namespace desktop::testing
