// What the game asks of the screen reaches the window: vertical sync, full screen, the pointer
// image, sleeping.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <vector>

#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/temp_assets.hpp"
#include "tests/desktop/display_fixture.hpp"
#include "tests/desktop/scene_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;
using desktop::testing::DrawnWorld;

class ScreenSettings : public DisplayTest {};

TEST_F(ScreenSettings, VerticalSyncFollowsTheQualitySettings) {
    DrawnWorld world({}, 320, 200);
    auto& quality = engine::renderSystem(world.engine()).quality();
    // Pairs of the count asked for and the swap interval expected. Any count above zero comes out
    // as 1, so 3 does too, and the second 0 checks that sync can be turned off again.
    for (const auto& [count, interval] :
         {std::pair{0, 0}, std::pair{1, 1}, std::pair{0, 0}, std::pair{3, 1}}) {
        quality.setVsyncCount(count);
        world.draw(1);
        EXPECT_EQ(world.frontEnd().window().swapInterval(), interval) << "vsync count " << count;
        // Setting the interval reports whether the display took it. SDL's own value is compared
        // only then, as without swap control it needn't follow.
        if (world.frontEnd().window().setSwapInterval(interval)) {  // where the display has swap control
            EXPECT_EQ(SDL_GL_GetSwapInterval(), interval);
        }
    }
}

TEST_F(ScreenSettings, FullScreenSleepAndThePointerImage) {
    engine::testing::TempAssets assets;
    // Makes the sprites folder, so that the picture can be written into it.
    assets.write("sprites/.keep", "");
    std::vector<unsigned char> arrow(24 * 24 * 4, 255);
    stbi_write_png((assets.dir() + "/sprites/sword.png").c_str(), 24, 24, 4, arrow.data(), 24 * 4);
    DrawnWorld world(assets.dir(), 320, 200);
    auto& screen = engine::renderSystem(world.engine()).screen();
    SDL_Window* window = world.frontEnd().window().handle();

    // The front end passes screen settings on to SDL while it runs a frame, so every change in
    // this test is followed by one before SDL is asked.
    world.draw(1);
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    screen.setPointerImage({"sword"}, {3, 4});
    world.draw(1);
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor()) << "the sword pointer";
    // Going back must give SDL's default pointer itself, not just another image, so the two
    // handles are compared.
    screen.resetPointerImage();
    world.draw(1);
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());

    screen.setSleepTimeout(engine::SleepTimeout::never);
    world.draw(1);
    // Keeping the display awake shows in SDL as a disabled screen saver, and the system setting
    // turns it on again.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    screen.setSleepTimeout(engine::SleepTimeout::systemSetting);
    world.draw(1);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());

    screen.setFullscreen(true);
    world.draw(1);
    // SDL's desktop full-screen flag is made of two bits, one shared with plain full screen, so
    // this is true when either is set.
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    screen.setFullscreen(false);
    world.draw(1);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}
}  // namespace

namespace {
// Uses its own front end because the shared fixture has no way to open a window full screen. The
// front end is declared after the world and so is destroyed before it.
TEST_F(ScreenSettings, AWindowOpenedFullScreenStaysSoUntilTheGameSaysOtherwise) {
    engine::testing::TestWorld world(engine::registerRenderTypes);
    auto& render = engine::installRender(world.engine());
    desktop::DesktopOptions o;
    o.width = 320;
    o.height = 200;
    o.hidden = true;
    o.fullscreen = true;
    desktop::FrontEnd frontEnd(world.engine(), o);
    SDL_Window* window = frontEnd.window().handle();
    // The window's state has to be copied into the game's settings at the start. If they still
    // said windowed, the first frame to apply them would take the window out of full screen.
    EXPECT_TRUE(render.screen().fullscreen()) << "the game reads what the window is";
    render.screen().setSleepTimeout(engine::SleepTimeout::never);  // another screen setting changes
    frontEnd.frame(1.0f / 60);
    // The sleep setting gives the frame something to apply, and full screen must come through that
    // unchanged.
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    render.screen().setFullscreen(false);
    frontEnd.frame(1.0f / 60);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}
}  // namespace

namespace {
TEST_F(ScreenSettings, WithoutTheDisplaysVerticalSyncTheLoopWaitsForTheRefresh) {
    engine::testing::TestWorld world(engine::registerRenderTypes);
    // Set before the front end exists, so the loop runs with sync asked for from its first frame.
    engine::installRender(world.engine()).quality().setVsyncCount(1);
    desktop::DesktopOptions o;
    o.width = 160;
    o.height = 100;
    o.hidden = true;
    // Ends the loop by itself after 12 frames, which lets the call to run return.
    o.frames = 12;
    desktop::FrontEnd frontEnd(world.engine(), o);
    ASSERT_EQ(frontEnd.run(), 0);
    const double period = frontEnd.window().refreshPeriod();
    // Real frame times feed the engine: 11 waits of a refresh at least, by the display or the loop.
    EXPECT_GE(world.engine().time().unscaledTime, 10.5 * period) << "refresh period " << period;
}
}  // namespace
