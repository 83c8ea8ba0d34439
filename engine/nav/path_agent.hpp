#pragma once
// A path agent: walks its object over the scene's walk mesh to a destination, steering around
// obstacles and keeping apart from the other agents of the crowd.
#include <cstdint>

#include "engine/core/registry.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
class PathAgent : public Component {
  public:
    static void describe(TypeBuilder<PathAgent>& t);

    // Tuning, from scene data; read every frame.
    float speed = 3.5f;           // units per second at most
    float acceleration = 8.0f;    // units per second² at most
    float angularSpeed = 360.0f;  // degrees per second the object turns towards its walk; 0 turns at once
    float stoppingDistance = 0;   // halts once this close to the destination (along the path)
    float radius = 0.5f;
    float height = 2.0f;

    // Walks to the point of the walk mesh nearest to `destination`.
    void setDestination(const Vec3& destination);
    // The point it walks to: on the walk mesh once the crowd has taken the request.
    const Vec3& destination() const { return destination_; }
    // Forgets the destination and halts.
    void resetPath();
    // A stopped agent halts at once and keeps its destination for when it is let go.
    bool stopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }

    // Has a destination on the walk mesh (also while halted there or stopped).
    bool hasPath() const { return hasDestination_ && state_.target != 0 && onWalkMesh(); }
    bool pathPending() const { return hasPath() && state_.pending; }
    // Along the path to the destination; 0 without one.
    float remainingDistance() const { return state_.remaining; }
    Vec3 velocity() const { return state_.velocity; }
    // In the crowd, on the walk mesh (false while switched off or with no walk mesh near).
    bool onWalkMesh() const { return state_.crowdIndex >= 0; }

    void onActivationChanged(bool activeAndEnabled) override;
    void onDetach() override;

  private:
    friend class AgentCrowd;
    enum class Motion : std::uint8_t { holding, walking };
    // The crowd's side of the agent; a copy (a placed template) starts with none.
    struct CrowdState {
        CrowdState() = default;
        CrowdState(const CrowdState&) {}
        CrowdState& operator=(const CrowdState&) = delete;

        int crowdIndex = -1;
        std::uint32_t slot = UINT32_MAX;  // in the crowd's list of agents
        std::uint32_t target = 0;         // polygon of the destination; 0: not on the mesh yet
        Motion motion = Motion::holding;
        bool arrived = false;
        bool targetDirty = false;
        bool pending = false;  // the crowd is still planning the path
        bool toldOffMesh = false;
        bool avoiding = false;  // the parameters the crowd has: walking ones or holding ones
        float sentSpeed = -1, sentAcceleration = -1, sentRadius = -1, sentHeight = -1;
        std::uint64_t writtenVersion = UINT64_MAX;
        std::uint64_t unplaceableVersion = UINT64_MAX;
        Vec3 writtenPosition{0, 0, 0};
        Vec3 velocity{0, 0, 0};
        float remaining = 0;
    };

    Vec3 requested_{0, 0, 0};
    Vec3 destination_{0, 0, 0};
    bool hasDestination_ = false;
    bool stopped_ = false;
    CrowdState state_;
};
}  // namespace engine
