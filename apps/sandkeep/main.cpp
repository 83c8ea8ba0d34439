// Sandkeep: the game's entry point. Parses the command line, opens the profile, builds the
// engine with the game's types and services, and runs the frame loop (headless or in a window).
#include <cstdio>
#include <filesystem>

#include "apps/sandkeep/asset_dir.hpp"
#include "apps/sandkeep/options.hpp"
#include "apps/sandkeep/run_loop.hpp"
#include "apps/sandkeep/start_checks.hpp"
#include "engine/core/content_check.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/sqlite_preferences.hpp"
#include "game/composition/composition.hpp"
#include "game/online/computer_opponents.hpp"
#include "game/online/room_access.hpp"

namespace {
// Faults go to stderr and the summary to stdout, so a script can keep them apart. The result is
// the process exit code: 0 without faults, 1 with at least one.
int checkAssets(engine::Engine& engine) {
    const engine::ContentReport report = engine::checkAllContent(engine);
    for (const std::string& e : report.errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::printf("%d scenes, %d templates checked in %s: %zu fault%s\n", report.scenes, report.templates,
                engine.assets().root().c_str(), report.errors.size(), report.errors.size() == 1 ? "" : "s");
    return report.errors.empty() ? 0 : 1;
}

// The computer opponent keeps a profile of its own, so that it never takes the player's name.
std::filesystem::path profileDir(const sandkeep::Options& o) {
    // A folder given on the command line wins, even for the computer opponent. Otherwise both
    // --online and --autoplay are needed for the separate folder; a campaign autoplay uses the
    // player's own.
    if (!o.profile.empty()) return o.profile;
    const std::filesystem::path own = engine::Preferences::defaultProfileDir();
    return o.online && o.autoplay ? own / "computer opponent" : own;
}

// Neither step here stops the game: a folder that cannot be created is not reported by itself, but
// the log file then fails to open in it and a warning follows.
std::filesystem::path openProfile(const sandkeep::Options& o) {
    const std::filesystem::path dir = profileDir(o);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!engine::Log::instance().openFile((dir / "sandkeep.log").string()))
        engine::logWarn("cannot write the log file in {}", dir.string());
    return dir;
}
}  // namespace

int main(int argc, char** argv) {
    sandkeep::Options options;
    // Any value ends the program, 0 included, which is what --help gives; only an empty optional
    // goes on.
    if (auto exitCode = sandkeep::parseOptions(argc, argv, options)) return *exitCode;
    game::online::useRoomServer(options.server);
    game::online::joinRoomNamed(options.room);
    engine::Log::instance().setStderrLevel(engine::Log::parseLevel(options.logLevel, engine::LogLevel::info));

    engine::EngineConfig config;
    config.assetsDir = sandkeep::findAssetsDir(options.assets);
    // A negative count means the option was not given. Zero is a real choice and is passed on as
    // it is.
    config.workers = options.workers >= 0 ? options.workers : engine::WorkerPool::defaultWorkers();
    // With --check-assets a problem with the folder does not stop the program here, and the
    // content check goes ahead.
    if (const std::string problem = sandkeep::contentFolderProblem(config.assetsDir);
        !problem.empty() && !options.checkAssets) {
        std::fprintf(stderr, "sandkeep: %s\n", problem.c_str());
        return 2;
    }
    try {
        engine::Engine engine(config, sandkeep::makeRegistry());
        platform::ads::HouseAdSettings ads;
        ads.offline = options.adsOffline;
        ads.showWidgets = !options.headless;  // headless runs still log and answer
        sandkeep::installServices(engine, options.touch, ads);
        // Comes before openProfile, so checking the content creates no profile folder and no log
        // file. The scene check below also ends the program before the profile is touched.
        if (options.checkAssets) return checkAssets(engine);
        if (!options.scene.empty()) {
            if (const std::string problem = sandkeep::sceneProblem(engine, options.scene); !problem.empty()) {
                std::fprintf(stderr, "sandkeep: --scene: %s\n", problem.c_str());
                return 2;
            }
        }

        const auto profile = openProfile(options);
        engine.setPreferences(std::make_unique<engine::SqlitePreferences>(profile));
        engine::logInfo("Sandkeep starting; profile {}, content {}", profile.string(), config.assetsDir);
        // Has to follow setPreferences, because it writes to the store installed there, and
        // precede run, so that the level is in place when the game starts. The number is stored as
        // text: --level 3 becomes "3".
        if (options.level) engine.preferences().setString("CurrentLevel", std::to_string(*options.level));
        // A player may ask the waiting room for a computer opponent: this program, headless.
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        // Left out when this process is itself the computer opponent, so an opponent cannot launch
        // another one. It is also left out when the program's own path cannot be read, since there
        // would be nothing to launch. The content folder is passed as an absolute path, so it does
        // not depend on the working directory of the new process.
        if (!ec && !(options.online && options.autoplay))
            engine.addSystem<game::online::ComputerOpponents>(game::online::OpponentLaunch{
                program.string(), std::filesystem::absolute(config.assetsDir).string(),
                (profile / "computer opponent").string()});
        return sandkeep::run(engine, options);
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "The game's content is broken:\n%s", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandkeep: %s\n", e.what());
        return 1;
    }
}
