#pragma once
// The one engine instance: object storage, game time, routines, templates, scenes, input,
// preferences and the services that take part in each frame.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset_catalog.hpp"
#include "engine/core/engine_system.hpp"
#include "engine/core/frame_profile.hpp"
#include "engine/core/game_time.hpp"
#include "engine/core/input_state.hpp"
#include "engine/core/object_store.hpp"
#include "engine/core/preferences_store.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/worker_pool.hpp"

namespace engine {
struct EngineConfig {
    std::string assetsDir = "assets";
    Vec2 screenSize{1280, 720};
    // Worker threads for the motion phase (0: all of it on the game thread). The game takes
    // WorkerPool::defaultWorkers() unless told otherwise; the battle is the same with any number.
    int workers = 0;
};

class Engine {
public:
    // The registry must hold every component type the content uses before scenes load.
    Engine(EngineConfig config, std::unique_ptr<Registry> registry);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine instance of this process (one at a time).
    static Engine& current();
    static bool exists();

    Registry& registry() { return *registry_; }
    ObjectStore& objects() { return objects_; }
    Scheduler& scheduler() { return scheduler_; }
    GameTime& time() { return time_; }
    InputState& input() { return input_; }
    TemplateStore& templates() { return templates_; }
    AssetCatalog& assets() { return assets_; }
    const EngineConfig& config() const { return config_; }

    PreferencesStore& preferences() { return *preferences_; }
    void setPreferences(std::unique_ptr<PreferencesStore> store);

    // One frame of `realDelta` seconds, in the order written in engine.cpp.
    void step(float realDelta);

    float timeScale() const { return time_.scale; }
    void setTimeScale(float scale) { time_.scale = scale < 0 ? 0 : scale; }

    // Scenes: a load asked for during a frame happens at its end (step 10).
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    void reloadScene() { loadScene(activeScene_); }
    // Loads at once; throws ContentError naming every fault when the scene is broken.
    void loadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const;
    const std::vector<std::string>& buildList() const { return buildList_; }
    const nlohmann::json& sceneSettings() const { return sceneSettings_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // Loads asked for that failed (a missing or broken scene, a build index out of range); the
    // running scene stays. Screens that dim themselves for a change of scene read it to undo that.
    int failedSceneLoads() const { return failedSceneLoads_; }

    // Copies of templates and scene objects, placed at a world position and rotation.
    SceneObject& place(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                       SceneObject* parent = nullptr);
    SceneObject& place(std::string_view templateName, const Vec3& position, const Quat& rotation,
                       SceneObject* parent = nullptr);

    // Services
    template <class S, class... Args>
    S& addSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        systems_.push_back({std::type_index(typeid(S)), std::move(s)});
        return ref;
    }
    // The service of that type, added when the engine has none yet.
    template <class S, class... Args>
    S& ensureSystem(Args&&... args) {
        if (S* s = system<S>()) return *s;
        return addSystem<S>(std::forward<Args>(args)...);
    }
    template <class S>
    S* system() const {
        for (const auto& e : systems_)
            if (e.type == std::type_index(typeid(S))) return static_cast<S*>(e.system.get());
        return nullptr;
    }

    // Extra checks of content that services own (materials, controllers ...), run by the content check.
    using ContentCheck = std::function<void(std::vector<std::string>& errors)>;
    void addContentCheck(ContentCheck check) { contentChecks_.push_back(std::move(check)); }
    const std::vector<ContentCheck>& contentChecks() const { return contentChecks_; }

    // Keys of object entries in scene data that a service turns into parts of the object (a
    // "model" key adds a model file's nodes as children). Called while the object is a
    // prototype, after its transform and before its components; faults go to the context.
    using ObjectBuilder = std::function<void(const nlohmann::json& value, SceneObject& object, LoadContext& ctx)>;
    void addObjectBuilder(std::string key, ObjectBuilder builder) {
        objectBuilders_.emplace_back(std::move(key), std::move(builder));
    }
    const ObjectBuilder* objectBuilder(std::string_view key) const {
        for (const auto& [k, b] : objectBuilders_)
            if (k == key) return &b;
        return nullptr;
    }

    // The screen (window) in pixels; headless 1280×720.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    // Where each frame's time goes, filled while a profile is attached (nullptr detaches).
    void setFrameProfile(FrameProfile* profile) { profile_ = profile; }

    // The worker threads (between frames only: resize them with workers().resize(n)).
    WorkerPool& workers() { return workers_; }

    // Application
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void runPhase(FramePhase phase);
    void runMotion();
    void performSceneLoad(const std::string& name);
    void readBuildList();

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };

    EngineConfig config_;
    std::unique_ptr<Registry> registry_;
    GameTime time_;
    InputState input_;
    AssetCatalog assets_;
    std::unique_ptr<PreferencesStore> preferences_;
    Scheduler scheduler_;
    std::vector<SystemEntry> systems_;
    std::vector<ContentCheck> contentChecks_;
    std::vector<std::pair<std::string, ObjectBuilder>> objectBuilders_;
    ObjectStore objects_;
    TemplateStore templates_;
    std::vector<std::string> buildList_;
    std::string activeScene_;
    std::string pendingScene_;
    int failedSceneLoads_ = 0;
    nlohmann::json sceneSettings_ = nlohmann::json::object();
    Vec2 screenSize_;
    bool quitRequested_ = false;
    FrameProfile* profile_ = nullptr;
    std::vector<double> objectWorkSeconds_;  // each service's motionObjectWork, in the last frame
    WorkerPool workers_;  // last: its threads stop before the rest goes
};
}  // namespace engine
