#pragma once
// The path agents' service: bakes the scene's walk mesh when the scene loads and moves every
// agent with one crowd update per frame (the motion phase), by game time.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine_system.hpp"
#include "engine/core/math.hpp"
#include "engine/nav/crowd_settings.hpp"
#include "engine/nav/parent_frame.hpp"
#include "engine/nav/walk_mesh_settings.hpp"

class dtCrowd;

namespace engine {
class Engine;
class ObjectStore;
class PathAgent;
class WalkMesh;

class AgentCrowd : public EngineSystem {
  public:
    AgentCrowd();
    ~AgentCrowd() override;
    AgentCrowd(const AgentCrowd&) = delete;
    AgentCrowd& operator=(const AgentCrowd&) = delete;

    // Bakes the walk mesh from the scene's walkable surfaces and obstacles (scene loads do this);
    // false when nothing walkable came out, and agents then stand still.
    bool bake(const ObjectStore& objects, const WalkMeshSettings& settings);
    bool hasWalkMesh() const { return mesh_ != nullptr; }
    const WalkMeshSettings& settings() const { return settings_; }
    // How walking agents steer (scene loads take them from the scene's settings).
    const CrowdSettings& crowdSettings() const { return crowdSettings_; }
    void setCrowdSettings(const CrowdSettings& settings);
    std::optional<Vec3> nearestPointOnWalkMesh(const Vec3& point) const;
    // Agents on the walk mesh right now.
    int agentsInCrowd() const;

    // One crowd update for `gameSeconds`: the three steps below, one after the other. The motion
    // phase takes them in turn with the frame's game time: the crowd library's own update, which
    // reads and writes the crowd's memory and the walk mesh alone, while others pose scene objects.
    void update(float gameSeconds);
    // Hands the agents' objects, destinations and settings to the crowd; false when nothing walks.
    bool prepareUpdate(float gameSeconds);
    // The crowd library's own update of what was prepared (nothing when nothing was).
    void updateCrowd();
    // Writes what the crowd did back to the agents and their objects.
    void finishUpdate();
    // Seconds the crowd library's own update took in the last update (our code around it apart), in
    // the thread's CPU time, as the frame profile counts.
    double lastLibrarySeconds() const { return librarySeconds_; }

    void prepareMotion(Engine& engine) override;
    void motionOwnWork(Engine& engine) override;
    void runPhase(FramePhase phase, Engine& engine) override;
    void sceneLoaded(Engine& engine, const nlohmann::json& settings) override;
    void sceneUnloading(Engine& engine) override;

  private:
    friend class PathAgent;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    void enlist(PathAgent& agent);
    void dismiss(PathAgent& agent);
    void makeCrowd(int capacity);
    bool join(PathAgent& agent);
    void leave(PathAgent& agent);
    void prefetchAhead(std::size_t index, bool finishing = false) const;
    void prepare(PathAgent& agent);
    void finish(PathAgent& agent, float dt);
    void takeDestination(PathAgent& agent);
    void sendParameters(PathAgent& agent, bool walking);
    void sendAvoidance();
    void hold(PathAgent& agent);
    void walk(PathAgent& agent);
    float pathLeft(const PathAgent& agent) const;
    void face(PathAgent& agent, const Vec3& velocity, float dt);

    WalkMeshSettings settings_;
    CrowdSettings crowdSettings_;
    std::unique_ptr<WalkMesh> mesh_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int capacity_ = 0;
    std::vector<PathAgent*> agents_;
    ParentFrame parents_;  // where agents are written under their parents
    bool toldNoMesh_ = false;
    double librarySeconds_ = 0;
    float preparedSeconds_ = 0;  // the update prepared and not yet finished (0: none)
};

// The path agents' service of the running engine (nullptr when it was not installed).
AgentCrowd* agentCrowd(const Engine& engine);
}  // namespace engine
