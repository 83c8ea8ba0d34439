// The game as a whole process: headless runs, the content check, the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/prefs/preferences.hpp"
#include "engine/testing/temp_assets.hpp"

namespace {
// An exitCode of -1 means that the game could not be started or did not exit normally, for example
// because a signal ended it.
struct ProcessResult {
    int exitCode;
    std::string output;
};

// The arguments pass through the shell, so a value with a space needs quotes, as in --press 'Music
// tab'@0.2.
ProcessResult runGame(const std::string& args) {
    // Standard error is merged into the pipe, so tests find error messages and normal output in
    // the same string.
    const std::string cmd = std::string(SANDKEEP_GAME) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {-1, "cannot start the game"};
    std::string out;
    // A line longer than the buffer arrives in pieces, which the loop joins again.
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    // Waits for the game to end; its status is packed and has to be unpacked with the W macros
    // before it means an exit code.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class GameProcess : public ::testing::Test {
  protected:
    // A new folder for each test, so that settings stored by one run, such as the level, do not
    // leak into another test.
    engine::testing::TempAssets profile;
};

TEST_F(GameProcess, HeadlessRunStartsAtTheSplashWhichLeadsToTheMainMenu) {
    const std::string common = " --profile " + profile.dir() + " --assets " SANDKEEP_ASSETS;
    // Headless game time advances by 1/60 s a frame: 60 frames make 1.0 s, still in the splash,
    // and 300 make 5.0 s, by when the menu has come.
    const ProcessResult early = runGame("--headless --frames 60" + common);
    EXPECT_EQ(early.exitCode, 0) << early.output;
    EXPECT_NE(early.output.find("after 60 frames (1.0 s of game time) in scene 'splash'"), std::string::npos)
        << early.output;
    const ProcessResult later = runGame("--headless --frames 300" + common);
    EXPECT_EQ(later.exitCode, 0) << later.output;
    EXPECT_NE(later.output.find("after 300 frames (5.0 s of game time) in scene 'menu'"), std::string::npos)
        << later.output;
}

TEST_F(GameProcess, TheLevelOptionGoesStraightToTheBattle) {
    // 30 frames are half a second of game time, too short to get past the splash, so reaching
    // scene1 shows that it was skipped.
    const ProcessResult r =
        runGame("--headless --frames 30 --level 3 --profile " + profile.dir() + " --assets " SANDKEEP_ASSETS);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("in scene 'scene1'"), std::string::npos) << r.output;
}

TEST_F(GameProcess, TheShippedContentPassesTheCheck) {
    const ProcessResult r = runGame("--check-assets --assets " SANDKEEP_ASSETS);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The leading space matters: without it "10 faults" would match too.
    EXPECT_NE(r.output.find(" 0 faults"), std::string::npos) << r.output;
}

TEST_F(GameProcess, BrokenContentIsRefusedWithEveryFaultNamed) {
    // Three different faults are planted: a listed scene without a file, an unknown component type
    // and a misspelt key. The check has to report them together instead of stopping at the first.
    engine::testing::TempAssets assets;
    assets.write("build.json", R"({"scenes": ["menu", "gone"]})");
    assets.write("scenes/menu.json",
                 R"({"objects": [{"name": "Panel", "components": [{"type": "NoSuchBehaviour"}]}]})");
    assets.write("templates/Knight.json", R"({"name": "Knight", "tagg": "Knight"})");
    const ProcessResult check = runGame("--check-assets --assets " + assets.dir());
    // Broken content exits with 1, while mistakes on the command line exit with 2, as tested
    // below.
    EXPECT_EQ(check.exitCode, 1) << check.output;
    for (const char* fault : {"menu.json: object 'Panel': component 'NoSuchBehaviour'",
                              "Knight.json: object 'Knight': unknown key 'tagg'", "scene 'gone' has no file"})
        EXPECT_NE(check.output.find(fault), std::string::npos) << check.output << "\nlacks: " << fault;
    // A normal run on the same folder has to fail as well, without --check-assets being asked for.
    const ProcessResult play =
        runGame("--headless --frames 10 --profile " + profile.dir() + " --assets " + assets.dir());
    EXPECT_EQ(play.exitCode, 1) << "the game refuses to start on broken content";
    EXPECT_NE(play.output.find("NoSuchBehaviour"), std::string::npos) << play.output;
}

TEST_F(GameProcess, CommandLineErrorsAndHelp) {
    const ProcessResult help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(runGame("--frames -3").exitCode, 0);
    // Both options set the length of the run, so giving them together is an error.
    EXPECT_NE(runGame("--frames 3 --seconds 2").exitCode, 0);
    EXPECT_NE(runGame("--no-such-option").exitCode, 0);
}

TEST_F(GameProcess, APressWhoseButtonNeverShowsFailsTheRun) {
    // The settings panel's tabs show only once it is open; nothing opens it here.
    const ProcessResult r = runGame("--headless --frames 60 --level 1 --press 'Music tab'@0.2 --profile " +
                                    profile.dir() + " --assets " SANDKEEP_ASSETS);
    // The run itself gets through its frames; the press left over at the end is what makes it
    // fail.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("'Music tab' (due at 0.2 s) was never made"), std::string::npos) << r.output;
    // The part after @ has to be a time in seconds, so a word is refused.
    EXPECT_NE(runGame("--headless --frames 1 --press 'Music tab'@soon").exitCode, 0);
}

// Each mistake gets one line that says what the option takes or what is there instead.
TEST_F(GameProcess, CommandLineMistakesAreNamedTheWayAPlayerCanMendThem) {
    engine::testing::TempAssets empty;
    // The arguments of one run and the pieces of text that its output must contain, in any order.
    struct Case {
        std::string args;
        std::vector<std::string> says;
    };
    // Appended where the options themselves are valid and the fault lies in the content folder or
    // scene name; one headless frame keeps such a run short should it start after all.
    const std::string run = " --headless --frames 1 --profile " + profile.dir();
    const Case cases[] = {
        {"--level abc", {"--level: takes a whole number from 1 to 34; 'abc' is not one"}},
        {"--level 35", {"from 1 to 34; 35 is not"}},
        {"--frames -3", {"--frames: takes a whole number from 0 to", "-3 is not"}},
        {"--seconds soon", {"--seconds: takes a number of seconds 0 or more; 'soon' is not one"}},
        {"--seed -1", {"--seed: takes a whole number 0 or more"}},
        {"--size 20000x10", {"each side from 1 to 16384", "'20000x10' is not"}},
        {"--assets " + empty.dir() + run, {"no game content at " + empty.dir(), "--assets DIR"}},
        {"--assets " + empty.dir() + "/none" + run, {"(no such folder)"}},
        {"--scene Nowhere --assets " SANDKEEP_ASSETS + run,
         {"no scene named \"Nowhere\"; the scenes are \"splash\", \"menu\"", "\"Online battle\""}},
    };
    for (const Case& c : cases) {
        const ProcessResult r = runGame(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        for (const std::string& part : c.says)
            EXPECT_NE(r.output.find(part), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find("000000"), std::string::npos) << "no endless bound: " << r.output;
    }
    // The waiting room without a room says why it goes back to the online menu.
    const ProcessResult waiting =
        runGame("--scene 'Waiting room' --assets " SANDKEEP_ASSETS + run.substr(0, run.find(" --frames")) +
                " --frames 10 --profile " + profile.dir());
    // Being sent back is normal play and not an error, hence exit code 0. The command above cuts
    // run before " --frames", leaving " --headless", so that it can ask for 10 frames, enough for
    // the change of scene to happen.
    EXPECT_EQ(waiting.exitCode, 0) << waiting.output;
    EXPECT_NE(waiting.output.find("'Waiting room' is played in a room of the online battle"),
              std::string::npos)
        << waiting.output;
    EXPECT_NE(waiting.output.find("in scene 'Start Menu'"), std::string::npos) << waiting.output;
}

TEST_F(GameProcess, TheLevelOptionIsStoredInTheProfile) {
    // Stops here if the run fails, since the profile would then say nothing about the option.
    ASSERT_EQ(
        runGame("--headless --frames 1 --level 17 --profile " + profile.dir() + " --assets " SANDKEEP_ASSETS)
            .exitCode,
        0);
    // Opened only after the game has exited, so it reads what was written to disk. The level is
    // stored as text, hence "17" and not a number.
    engine::Preferences prefs(profile.dir());
    EXPECT_EQ(prefs.getString("CurrentLevel"), "17");
}
}  // namespace
