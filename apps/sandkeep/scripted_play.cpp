#include "apps/sandkeep/scripted_play.hpp"

#include "engine/core/log.hpp"

namespace sandkeep {
namespace {
game::battle::AutoplayOptions autoplayOptions(const Options& options) {
    game::battle::AutoplayOptions a;
    a.level = options.level.value_or(1);
    a.seed = options.seed;
    a.maxSeconds = options.maxSeconds;
    a.json = options.json;
    a.eventsFile = options.eventsFile;
    a.frameTime = options.dt;
    if (!options.scene.empty()) a.scene = options.scene;
    return a;
}
}  // namespace

ScriptedPlay::ScriptedPlay(engine::Engine& engine, const Options& options)
    : engine_(engine), options_(options), presses_(options.presses) {
    if (options.autoplay) autoplay_.emplace(engine, autoplayOptions(options));
}

bool ScriptedPlay::begin(const std::string& firstScene) {
    if (autoplay_) return autoplay_->begin();
    engine_.loadSceneNow(firstScene);
    return true;
}

void ScriptedPlay::beforeStep() {
    game::battle::InputScript& script = autoplay_ ? autoplay_->script() : ownScript_;
    presses_.update(engine_, script);
    if (autoplay_)
        autoplay_->beforeFrame();  // feeds the shared queue
    else
        ownScript_.feed(engine_.input());
}

bool ScriptedPlay::afterStep() {
    if (!autoplay_) return true;
    if (autoplay_->afterFrame()) return true;
    if (autoplay_->failed()) return false;
    if (!reported_) game::battle::printSummary(autoplay_->summary(), options_.json);
    reported_ = true;
    return !options_.headless;
}

int ScriptedPlay::finish() {
    int code = 0;
    if (autoplay_ && autoplay_->failed()) code = 1;
    // A run cut short by its frame bound still tells what the battle came to.
    if (autoplay_ && autoplay_->started() && !autoplay_->failed() && !reported_)
        game::battle::printSummary(autoplay_->summary(), options_.json);
    for (const game::battle::ScheduledPress& p : presses_.pending()) {
        engine::logError("--press '{}' (due at {:.1f} s) was never made: no such button was on the screen",
                         p.button, p.at);
        code = 1;
    }
    return code;
}
}  // namespace sandkeep
