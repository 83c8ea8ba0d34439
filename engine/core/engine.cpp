#include "engine/core/engine.hpp"

#include <chrono>
#include <stdexcept>

#include "engine/core/content_reader.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
Engine* currentEngine = nullptr;

double secondsSince(FrameProfile::Clock::time_point start) {
    return std::chrono::duration<double>(FrameProfile::Clock::now() - start).count();
}

// Splits a frame into its stages when a profile is attached; reads no clock otherwise.
class StageTimer {
public:
    explicit StageTimer(FrameProfile* profile) : profile_(profile) {
        if (!profile_) return;
        profile_->clear();
        mark_ = FrameProfile::Clock::now();
    }
    void lap(FrameStage stage) {
        if (!profile_) return;
        const auto now = FrameProfile::Clock::now();
        profile_->stages[static_cast<std::size_t>(stage)] += std::chrono::duration<double>(now - mark_).count();
        mark_ = now;
    }

private:
    FrameProfile* profile_;
    FrameProfile::Clock::time_point mark_;
};
}

Engine::Engine(EngineConfig config, std::unique_ptr<Registry> registry)
    : config_(std::move(config)),
      registry_(std::move(registry)),
      preferences_(std::make_unique<MemoryPreferences>()),
      scheduler_(time_),
      objects_(*this, *registry_),
      templates_(*this),
      screenSize_(config_.screenSize),
      workers_(config_.workers) {
    if (currentEngine) throw std::logic_error("only one engine runs at a time");
    currentEngine = this;
    registry_->resetClassWide();
    assets_.setRoot(config_.assetsDir);
    readBuildList();
}

Engine::~Engine() {
    objects_.removeAllExceptKept();
    for (SceneObject* root : objects_.roots()) objects_.removeNow(*root);
    registry_->resetClassWide();
    currentEngine = nullptr;
}

Engine& Engine::current() {
    if (!currentEngine) throw std::logic_error("no engine is running");
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::setPreferences(std::unique_ptr<PreferencesStore> store) {
    preferences_ = store ? std::move(store) : std::make_unique<MemoryPreferences>();
}

void Engine::runPhase(FramePhase phase) {
    if (!profile_) {
        for (auto& s : systems_) s.system->runPhase(phase, *this);
        return;
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        const auto start = FrameProfile::Clock::now();
        systems_[i].system->runPhase(phase, *this);
        profile_->addService(i, systems_[i].system.get(), secondsSince(start));
    }
}

// The motion phase's three steps (engine_system.hpp): the services' own work on the game thread
// while their work on scene objects runs on a worker. With no workers there is nothing to gain
// from the object work apart: the services do all of it in their last step, in the order the
// phase had before it was split (the agents written back, then the poses and the particles).
void Engine::runMotion() {
    const auto timed = [this](std::size_t i, auto&& work) {
        if (!profile_) return work(*systems_[i].system);
        const auto start = FrameProfile::Clock::now();
        work(*systems_[i].system);
        profile_->addService(i, systems_[i].system.get(), secondsSince(start));
    };
    for (std::size_t i = 0; i < systems_.size(); ++i) timed(i, [this](EngineSystem& s) { s.prepareMotion(*this); });
    auto own = [&] {
        for (std::size_t i = 0; i < systems_.size(); ++i)
            timed(i, [this](EngineSystem& s) { s.motionOwnWork(*this); });
    };
    if (workers_.workers() == 0) {
        own();
        return runPhase(FramePhase::motion);
    }
    if (profile_) objectWorkSeconds_.assign(systems_.size(), 0.0);
    auto objects = [this] {
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            if (!profile_) {
                systems_[i].system->motionObjectWork(*this);
                continue;
            }
            const auto start = FrameProfile::Clock::now();  // the CPU time of whichever thread runs it
            systems_[i].system->motionObjectWork(*this);
            objectWorkSeconds_[i] = secondsSince(start);
        }
    };
    const bool onWorker = workers_.runBeside(own, objects);
    if (profile_)
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            if (onWorker)
                profile_->addWorkerService(i, systems_[i].system.get(), objectWorkSeconds_[i]);
            else
                profile_->addService(i, systems_[i].system.get(), objectWorkSeconds_[i]);
        }
    runPhase(FramePhase::motion);
}

// One frame. The order is part of the engine's contract; tests rely on it.
//  1. Device input has been read into input() by the caller (a device or a test).
//  2. Room-service, ad-service and pointer events are delivered.
//  3. Fixed physics steps for the game time that passed.
//  4. First-activation moments of behaviours that have not had theirs.
//  5. Every behaviour's tick, in creation order; then the services' work the ticks asked for.
//  6. Routines waiting a frame or seconds resume; timed calls fire.
//  7. After-tick moments.
//  8. Path agents move; animation controllers and particle effects advance.
//  9. The interface pass (widgets, then the behaviours' immediate-mode hooks).
// 10. Routines waiting for the end of the frame resume; end-of-frame removals; scene loads.
// 11. Drawing (only when a renderer is attached).
void Engine::step(float realDelta) {
    const auto wallStart = profile_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    StageTimer timer(profile_);
    time_.advance(realDelta < 0 ? 0 : realDelta);
    runPhase(FramePhase::events);
    timer.lap(FrameStage::events);
    runPhase(FramePhase::physics);
    timer.lap(FrameStage::physics);
    objects_.runFirstActivations();
    timer.lap(FrameStage::firstActivations);
    objects_.tickAll();
    runPhase(FramePhase::afterTicks);
    timer.lap(FrameStage::ticks);
    scheduler_.resumeDue();
    timer.lap(FrameStage::routines);
    objects_.afterTickAll();
    timer.lap(FrameStage::afterTicks);
    runMotion();
    timer.lap(FrameStage::motion);
    runPhase(FramePhase::interface);
    timer.lap(FrameStage::interface);
    objects_.interfaceAll();
    timer.lap(FrameStage::interfaceHooks);
    scheduler_.resumeEndOfFrame();
    timer.lap(FrameStage::endOfFrame);
    objects_.flushRemovals(time_.time);
    timer.lap(FrameStage::removals);
    if (!pendingScene_.empty()) {
        const std::string name = std::exchange(pendingScene_, {});
        try {
            performSceneLoad(name);
        } catch (const ContentError& e) {
            logError("scene '{}' could not be loaded:\n{}", name, e.what());
            ++failedSceneLoads_;
        }
    }
    timer.lap(FrameStage::sceneLoad);
    runPhase(FramePhase::draw);
    input_.endFrame();
    timer.lap(FrameStage::draw);
    if (profile_) profile_->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
}

void Engine::readBuildList() {
    std::vector<std::string> errors;
    const auto file = assets_.root() / "build.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // tests may run without content
    const nlohmann::json data = readJsonFile(file, errors);
    if (data.is_object() && data.contains("scenes") && data["scenes"].is_array())
        for (const auto& s : data["scenes"])
            if (s.is_string()) buildList_.push_back(s.get<std::string>());
    for (const auto& e : errors) logError("{}", e);
}

int Engine::activeSceneIndex() const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == activeScene_) return static_cast<int>(i);
    return -1;
}

void Engine::loadScene(std::string_view name) { pendingScene_ = name; }

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        logError("there is no scene {} in the build list", buildIndex);
        ++failedSceneLoads_;
        return;
    }
    loadScene(buildList_[static_cast<std::size_t>(buildIndex)]);
}

void Engine::loadSceneNow(std::string_view name) {
    pendingScene_.clear();
    performSceneLoad(std::string(name));
}

void Engine::performSceneLoad(const std::string& name) {
    std::vector<std::string> errors;
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        throw ContentError("'" + name + "' is not a scene name");
    const auto file = assets_.root() / "scenes" / (name + ".json");
    const nlohmann::json data = readJsonFile(file, errors);
    ContentReader reader(*this, file.string(), errors);
    if (data.is_object()) {
        if (data.contains("objects")) reader.readObjects(data["objects"]);
        for (const auto& [key, value] : data.items())
            if (key != "objects" && key != "settings") errors.push_back(file.string() + ": unknown key '" + key + "'");
    } else if (!data.is_null()) {
        errors.push_back(file.string() + ": a scene is an object with \"objects\" and \"settings\"");
    }
    reader.readFields();
    if (!errors.empty()) {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        throw ContentError(all);
    }
    for (auto& s : systems_) s.system->sceneUnloading(*this);
    objects_.removeAllExceptKept();
    sceneSettings_ = data.value("settings", nlohmann::json::object());
    activeScene_ = name;
    time_.sceneTime = 0;
    objects_.copyForest(reader.roots(), [&] {
        for (auto& s : systems_) s.system->sceneLoaded(*this, sceneSettings_);
    });
}

SceneObject& Engine::place(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    SceneObject* proto = tmpl.prototype ? tmpl.prototype : &templates_.get(tmpl.name);
    return objects_.copy(*proto, position, rotation, parent);
}

SceneObject& Engine::place(std::string_view templateName, const Vec3& position, const Quat& rotation,
                           SceneObject* parent) {
    return objects_.copy(templates_.get(templateName), position, rotation, parent);
}
}  // namespace engine
