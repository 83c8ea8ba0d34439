/*
 * Records what the game asks of an agent and enters or removes it from the AgentCrowd as it is
 * switched on or off. Requests only change fields here; the crowd, a friend of the class, works on
 * the same state_.
 */
#include "engine/nav/path_agent.hpp"

#include "engine/core/engine.hpp"
#include "engine/nav/agent_crowd.hpp"

namespace engine {
namespace {
constexpr float kSameDestination = 1e-4f;
}

void PathAgent::describe(TypeBuilder<PathAgent>& t) {
    t.field("speed", &PathAgent::speed)
        .field("acceleration", &PathAgent::acceleration)
        .field("angularSpeed", &PathAgent::angularSpeed)
        .field("stoppingDistance", &PathAgent::stoppingDistance)
        .field("radius", &PathAgent::radius)
        .field("height", &PathAgent::height)
        .field("stopped", &PathAgent::stopped_)
        .op("setStopped", &PathAgent::setStopped)
        .op("resetPath", &PathAgent::resetPath);
}

// Asking again for the same point every frame (a unit chasing a still target) costs nothing.
void PathAgent::setDestination(const Vec3& destination) {
    // Compared with requested_, because destination_ may since have been moved onto the mesh, and
    // repeating an off-mesh point would then look like a new request.
    if (hasDestination_ && glm::distance(destination, requested_) < kSameDestination) return;
    requested_ = destination;
    destination_ = destination;
    hasDestination_ = true;
    // A target of 0 keeps hasPath() false until the new point has its polygon.
    state_.target = 0;
    state_.targetDirty = true;
    // The straight line stands in for the path's length until that is known.
    state_.remaining = glm::distance(object().position(), destination);
}

void PathAgent::resetPath() {
    hasDestination_ = false;
    state_.target = 0;
    state_.targetDirty = false;
    state_.remaining = 0;
}

void PathAgent::onActivationChanged(bool activeAndEnabled) {
    AgentCrowd* crowd = agentCrowd(engine());
    if (!crowd) return;
    if (activeAndEnabled)
        crowd->enlist(*this);
    else
        crowd->dismiss(*this);
}

void PathAgent::onDetach() {
    // UINT32_MAX means the agent holds no place in the crowd's list.
    if (state_.slot == UINT32_MAX) return;
    if (AgentCrowd* crowd = agentCrowd(engine())) crowd->dismiss(*this);
}
}  // namespace engine
