/*
 * Turns the command line into Options in two stages. CLI11 first checks each value on its own and
 * writes it into the field bound to it; hand-written checks then refuse combinations that make no
 * sense together. The --press and --size texts wait in local variables until parsing is done,
 * because they need parsers of their own. The first mistake found is printed and ends the program
 * with code 2, so one run reports one mistake.
 */
#include "apps/sandkeep/options.hpp"

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdio>

#include "apps/sandkeep/option_checks.hpp"
#include "game/online/room_access.hpp"
#include "rooms/codec/text_rules.hpp"

namespace sandkeep {
namespace {
// The help text of --size spells this number out, so change both together.
constexpr int largestWindowSide = 16384;

// Writes width and height only when the whole text is valid, so a refused size leaves the caller's
// values as they were.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char tail = 0;
    // The trailing %c is there to catch leftovers: "1600x900" fills two fields and passes,
    // "1600x900px" fills three and is refused, and "1600" fills only one.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return false;
    if (w < 1 || h < 1 || w > largestWindowSide || h > largestWindowSide) return false;
    width = w;
    height = h;
    return true;
}
}  // namespace

namespace {
// The online options, checked together; the message for a mistake.
std::optional<std::string> onlineProblem(const Options& o, const CLI::App& app) {
    // games and style have default values, so their fields cannot show whether the player typed
    // them; app.count can. That way --games 1 without --autoplay is still reported, although 1 is
    // the default.
    const bool peerOnly = !o.name.empty() || app.count("--games") > 0 || app.count("--style") > 0;
    if (peerOnly && !(o.online && o.autoplay)) return "--name, --games and --style go with --online --autoplay";
    if ((!o.server.empty() || !o.room.empty()) && !o.online) return "--server and --room go with --online";
    if (o.online && (o.level || !o.scene.empty())) return "--online starts at the online menu; it takes no --level or --scene";
    // An empty server or room means the option was not used, so the format checks skip it. They
    // come after the checks on combinations, so a misplaced option is reported as misplaced even
    // when its value is malformed too.
    if (!o.server.empty() && !game::online::isServerSetting(o.server))
        return "--server takes host or host:port with a port from 1 to 65535; '" + o.server + "' is not one";
    if (!o.room.empty() && !rooms::isValidName(o.room))
        return "--room takes a room's name (1 to 64 bytes, no control characters); '" + o.room + "' is not one";
    if (!o.name.empty() && !rooms::isValidNickname(o.name))
        return "--name takes a nickname of 1 to 32 bytes without control characters; '" + o.name + "' is not one";
    return std::nullopt;
}
}  // namespace

// An empty result means carry on; a number is the exit code to stop with. Fields whose options are
// not typed keep the defaults they have in Options. On an error the struct may already be partly
// filled, so it should not be used then.
std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Sandkeep: a real-time castle-battle strategy game."};
    app.add_flag("--headless", o.headless, "Run without a window, sound card or GPU");
    app.add_flag("--check-assets", o.checkAssets,
                 "Check every scene and template, list every fault, and exit");
    app.add_option("--scene", o.scene, "Start in this scene instead of the first of the build list");
    // The upper end matches the int that stores the value, so a number too large for it is refused
    // here with the validator's own message.
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(wholeNumber(0, INT_MAX));
    app.add_option("--seconds", o.seconds, "Stop after this many seconds (headless: frames of --dt; in the window: as they pass, with "
                   "--screenshot the picture at their end)")
        ->check(secondsBetween(0));
    app.add_option("--dt", o.dt, "Fixed frame time of headless runs, in seconds")
        ->check(secondsBetween(0.0001, 1.0))
        ->capture_default_str();
    app.add_option("--profile", o.profile,
                   "Folder for preferences and the log (default $XDG_DATA_HOME/sandkeep)");
    app.add_option("--assets", o.assets, "Content folder (default: the assets folder beside the build)");
    app.add_option("--log-level", o.logLevel, "Console log level: debug, info, warn, error, off")
        ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}))
        ->capture_default_str();
    // The check runs on typed values only, so the default of -1, outside 0 to 64, can stand for
    // "not given" and cannot be typed by mistake.
    app.add_option("--workers", o.workers,
                   "Worker threads beside the game thread for the motion phase: units are posed while the crowd moves (0: all on the "
                   "game thread; default: the machine's cores less one, at most 4); the game plays the same with any "
                   "number")
        ->check(wholeNumber(0, 64));
    app.add_option("--level", o.level,
                   "Campaign level to play at once (stored as the current level; starts in the battle)")
        ->check(wholeNumber(1, 34));
    app.add_flag("--autoplay", o.autoplay,
                 "Play a campaign battle with a simple player through the real input path (headless or in "
                 "the window)");
    app.add_flag("--json", o.json, "With --autoplay: print the summary as one JSON line");
    app.add_option("--events", o.eventsFile,
                   "With --autoplay: write one JSON line per battle event to this file");
    // No upper end is given, and wholeNumber then also accepts values above the signed range,
    // which the unsigned 64-bit seed can hold.
    app.add_option("--seed", o.seed, "With --autoplay: fixes every random choice")
        ->check(wholeNumber(0))
        ->capture_default_str();
    app.add_option("--max-seconds", o.maxSeconds, "With --autoplay: bound on battle seconds")
        ->check(secondsBetween(0.001))
        ->capture_default_str();
    app.add_flag("--online", o.online,
                 "Play online: start at the online menu; with --autoplay the computer opponent plays, through the "
                 "menu, the waiting room and the battle");
    app.add_option("--server", o.server,
                   "The room server, host[:port] (default: SANDKEEP_ROOM_SERVER, else the embedded server on this "
                   "machine)");
    app.add_option("--room", o.room, "Online: join the room of this name instead of matchmaking");
    app.add_option("--name", o.name, "With --online --autoplay: the computer opponent's nickname (default Computer)");
    app.add_option("--games", o.games, "With --online --autoplay: battles to play, one after another")
        ->check(wholeNumber(1, 100000))
        ->capture_default_str();
    app.add_option("--style", o.style,
                   "With --online --autoplay: how the computer plays: computer, beginner (the cheapest troop at one "
                   "spot), careful (strong waves spread wide)")
        ->check(CLI::IsMember({"computer", "beginner", "careful"}))
        ->capture_default_str();
    std::vector<std::string> presses;
    // An option bound to a vector would normally take all the values that follow it. With extra
    // arguments off, each --press takes exactly one, and repeating the option adds to the list.
    app.add_option("--press", presses,
                   "Press this interface button (by object name) at SECONDS since the start, NAME[@SECONDS]; "
                   "repeatable")
        ->allow_extra_args(false);
    std::string size;
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    app.add_option("--size", size, "Window size in pixels, WxH, each side 1 to 16384 (default 1280x720)");
    app.add_flag("--touch", o.touch, "The mouse acts as one finger, to try the touch layouts");
    app.add_flag("--ads-offline", o.adsOffline,
                 "The house ads act as a device without a connection: every ad load fails");
    app.add_option("--screenshot", o.screenshot,
                   "Write the frame as a PNG after --frames N (default 1) or at the end of --seconds S, and exit");
    try {
        // The exception is caught here instead of using CLI11_PARSE, which would return the
        // library's own error codes; app.exit prints the help or the message.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a success; every mistake on the command line exits 2, as the checks below do.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Both are optionals, so this tests whether they were typed, not their values: --frames 0
    // counts as given.
    if (o.frames && o.seconds) {
        std::fprintf(stderr, "--frames and --seconds cannot be used together\n");
        return 2;
    }
    // The schedule keeps the order of the command line. The first text that cannot be parsed stops
    // the program with the parser's own message.
    for (const std::string& text : presses) {
        std::string error;
        const auto press = game::autoplay::parsePress(text, error);
        if (!press) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        o.presses.push_back(*press);
    }
    if ((o.json || !o.eventsFile.empty()) && !o.autoplay) {
        std::fprintf(stderr, "--json and --events go with --autoplay\n");
        return 2;
    }
    // Must run after the parse, because it reads the option counts from app as well as the filled
    // fields.
    if (auto problem = onlineProblem(o, app)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 2;
    }
    // The size is parsed only if one was given; otherwise the default of 1280x720 stays.
    if (!size.empty() && !parseWindowSize(size, o.width, o.height)) {
        std::fprintf(
            stderr, "--size takes WxH in pixels, each side from 1 to %d, for example 1600x900; '%s' is not\n",
            largestWindowSide, size.c_str());
        return 2;
    }
    // Refused outright because a headless run has no picture to write. The other window options
    // are accepted with --headless.
    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr, "--screenshot needs the window; it cannot be used with --headless\n");
        return 2;
    }
    return std::nullopt;
}
}  // namespace sandkeep
