// The window around the engine's frames: screen size, closing, screenshots, the game's command line.
#include "platform/desktop/front_end.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"
#include "tests/desktop/display_fixture.hpp"

namespace {
using desktop::testing::DisplayTest;

desktop::DesktopOptions hiddenWindow(int w, int h) {
    desktop::DesktopOptions o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    return o;
}

class FrontEndWindow : public DisplayTest {};

TEST_F(FrontEndWindow, TheEngineScreenFollowsTheWindow) {
    engine::testing::TestWorld world;
    desktop::FrontEnd frontEnd(world.engine(), hiddenWindow(640, 360));
    EXPECT_EQ(world.engine().screenSize(), engine::Vec2(640, 360));
    SDL_SetWindowSize(frontEnd.window().handle(), 500, 300);
    for (int i = 0; i < 20 && world.engine().screenSize() != engine::Vec2(500, 300); ++i) {
        frontEnd.frame(1.0f / 60);
        SDL_Delay(5);
    }
    EXPECT_EQ(world.engine().screenSize(), engine::Vec2(500, 300));
}

TEST_F(FrontEndWindow, ClosingTheWindowEndsTheLoopCleanly) {
    engine::testing::TestWorld world;
    desktop::FrontEnd frontEnd(world.engine(), hiddenWindow(320, 200));
    EXPECT_TRUE(frontEnd.frame(1.0f / 60));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(frontEnd.run(), 0);
    EXPECT_EQ(world.engine().time().frame, 1u) << "no frame runs after the close";
}

TEST_F(FrontEndWindow, AScreenshotIsWrittenAfterTheAskedFrames) {
    engine::testing::TestWorld world;
    engine::testing::TempAssets out;
    desktop::DesktopOptions o = hiddenWindow(320, 200);
    o.screenshot = out.dir() + "/shot.png";
    o.frames = 4;
    desktop::FrontEnd frontEnd(world.engine(), o);
    EXPECT_EQ(frontEnd.run(), 0);
    EXPECT_EQ(world.engine().time().frame, 4u);
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(o.screenshot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr) << o.screenshot;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    stbi_image_free(png);
}

// Seconds end the run by the frame times given to the game, not by a count of 60 frames a second.
TEST_F(FrontEndWindow, SecondsEndAtTheFrameThatReachesThemWithItsPicture) {
    engine::testing::TestWorld world;
    engine::testing::TempAssets out;
    desktop::DesktopOptions o = hiddenWindow(320, 200);
    o.screenshot = out.dir() + "/shot.png";
    o.seconds = 0.45;
    o.fixedDelta = 0.1f;
    desktop::FrontEnd frontEnd(world.engine(), o);
    EXPECT_EQ(frontEnd.run(), 0);
    EXPECT_EQ(world.engine().time().frame, 5u) << "0.5 s is the first frame end at or past 0.45 s";
    EXPECT_TRUE(std::filesystem::exists(o.screenshot));
}

// The game program itself.
struct ProcessResult {
    int exitCode;
    std::string output;
};

// The game's process unloads Mesa's driver when its window closes, and what the driver keeps
// until exit then has no library name to suppress; a full unwind would find one but makes
// shader compiling take minutes. Its leaks are checked headless (tests/app) and the front end's
// in this process, which holds the driver loaded.
ProcessResult runGame(const std::string& env, const std::string& args) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0";
    const std::string cmd = noLeakCheck + " " + env + " " SANDKEEP_GAME " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {-1, "cannot start the game"};
    std::string out;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

int countLines(const std::string& text, const std::string& containing) {
    int n = 0;
    for (std::size_t at = text.find(containing); at != std::string::npos; at = text.find(containing, at + 1))
        ++n;
    return n;
}

class GameWindow : public DisplayTest {
  protected:
    engine::testing::TempAssets profile;
    std::string common() const { return "--profile " + profile.dir() + " --assets " SANDKEEP_ASSETS; }
};

TEST_F(GameWindow, ScreenshotOfTheFirstSceneAtTheAskedSize) {
    const std::string shot = profile.dir() + "/first.png";
    const ProcessResult r = runGame("", common() + " --size 640x360 --frames 3 --screenshot " + shot);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &n)) << r.output;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
}

TEST_F(GameWindow, NoSoundDeviceIsOneWarningAndTheGameRunsOn) {
    const ProcessResult r = runGame("SDL_AUDIODRIVER=no-such-driver",
                                    common() + " --frames 5 --screenshot " + profile.dir() + "/s.png");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(countLines(r.output, "\n"), countLines(r.output, "[")) << "only the game's own lines:\n"
                                                                     << r.output;
    EXPECT_EQ(countLines(r.output, "no sound device"), 1) << r.output;
}

TEST_F(GameWindow, WithoutADisplayTheGameSaysSoInOneLine) {
    const ProcessResult r = runGame("DISPLAY= WAYLAND_DISPLAY=", common() + " --log-level error --frames 5");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(countLines(r.output, "\n"), 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// Kept short: the player places its first troops, then a scheduled press surrenders, which is a
// result as good as any for the window's loop (the headless tests play whole battles).
TEST_F(GameWindow, AutoplayPlaysLevelOneInTheWindowToAResult) {
    const std::string shot = profile.dir() + "/result.png";
    // --frames: fixed frame times, so the player has had its frames when the press comes.
    const ProcessResult r = runGame("", common() + " --level 1 --autoplay --json --size 640x360 --frames 120"
                                                   " --press 'Surrender button'@1.5 --screenshot " + shot);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::size_t line = r.output.find("{\"battleSeconds\"");
    ASSERT_NE(line, std::string::npos) << r.output;
    const auto summary = nlohmann::json::parse(r.output.substr(line, r.output.find('\n', line) - line));
    EXPECT_EQ(summary["result"], "defeat") << r.output;
    EXPECT_GE(summary["troopsPlaced"].get<int>(), 1) << "the player acted in the window:\n" << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.output;
}

TEST_F(GameWindow, ScheduledPressesReachTheSettingsPanel) {
    // "Music tab" is on the screen only while the settings panel is open: the run fails otherwise.
    const ProcessResult r = runGame("", common() + " --level 1 --size 640x360 --frames 90 --press 'Start button'"
                                                   " --press 'Settings button'@1 --press 'Music tab'@1.2"
                                                   " --screenshot " + profile.dir() + "/settings.png");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(countLines(r.output, "--press: pressed '"), 3) << r.output;
}

// A window that draws slower than 60 frames a second still runs its seconds to the end: the
// picture is of the frame that reaches them, and the battle has run about as long.
TEST_F(GameWindow, SecondsInTheWindowEndWithTheirScreenshot) {
    const std::string shot = profile.dir() + "/at-the-end.png";
    const ProcessResult r =
        runGame("", common() + " --level 1 --autoplay --json --size 640x360 --seconds 2.5 --screenshot " + shot);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.output;
    const std::size_t line = r.output.find("{\"battleSeconds\"");
    ASSERT_NE(line, std::string::npos) << r.output;
    const auto summary = nlohmann::json::parse(r.output.substr(line, r.output.find('\n', line) - line));
    EXPECT_GT(summary["battleSeconds"].get<double>(), 1.5) << r.output;
    EXPECT_LE(summary["battleSeconds"].get<double>(), 2.5) << r.output;
}

TEST_F(GameWindow, BadWindowOptionsAreRefused) {
    for (const char* bad :
         {"--size 0x100", "--size 100", "--size 12x34x", "--size wide", "--headless --screenshot s.png"}) {
        const ProcessResult r = runGame("", common() + " --frames 1 " + bad);
        EXPECT_EQ(r.exitCode, 2) << bad << ": " << r.output;
    }
}
}  // namespace
