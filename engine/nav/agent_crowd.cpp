#include "engine/nav/agent_crowd.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/frame_profile.hpp"
#include "engine/core/log.hpp"
#include "engine/nav/path_agent.hpp"
#include "engine/nav/walk_mesh.hpp"

namespace engine {
namespace {
constexpr float kArrival = 0.05f;  // "at the destination" when the stopping distance is 0
constexpr float kResumeMargin =
    0.1f;  // a halted agent walks again once this much beyond its stopping distance
constexpr float kMovedByGame = 1e-3f;  // an object moved further than this by the game is placed anew
constexpr float kTurningShare = 0.1f;  // below this share of its top speed an agent keeps its facing
constexpr int kWalkingFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                              DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
// Halted agents neither steer around others nor drift apart; others still cannot walk through them.
constexpr int kHoldingFlags = DT_CROWD_ANTICIPATE_TURNS;

Vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

// Reach around an agent's object within which it is put on the walk mesh.
Vec3 placementReach(const PathAgent& a) {
    const float across = std::max(2.0f, a.radius * 4);
    return {across, std::max(4.0f, a.height * 2), across};
}

dtCrowdAgentParams parametersFor(PathAgent& a, bool walking, const CrowdSettings& crowd) {
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.radius * crowd.neighbourRadii;
    p.pathOptimizationRange = a.radius * crowd.pathLookaheadRadii;
    p.separationWeight = 2;
    p.updateFlags = static_cast<unsigned char>(walking ? kWalkingFlags : kHoldingFlags);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    return p;
}
}  // namespace

void AgentCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

AgentCrowd* agentCrowd(const Engine& engine) {
    return engine.system<AgentCrowd>();
}

AgentCrowd::AgentCrowd() {
    agents_.reserve(256);
}
AgentCrowd::~AgentCrowd() {
    for (PathAgent* a : agents_) {
        a->state_.crowdIndex = -1;
        a->state_.slot = UINT32_MAX;
    }
}

// ---- walk mesh and crowd ------------------------------------------------------------------

bool AgentCrowd::bake(const ObjectStore& objects, const WalkMeshSettings& settings) {
    for (PathAgent* a : agents_) {
        a->state_.crowdIndex = -1;  // the crowd goes with the old mesh
        a->state_.target = 0;
        a->state_.targetDirty = a->hasDestination_;
    }
    crowd_.reset();
    mesh_.reset();
    capacity_ = 0;
    toldNoMesh_ = false;
    settings_ = settings;
    const WalkGeometry geometry = WalkGeometry::gather(objects);
    if (geometry.empty()) return false;
    mesh_ = WalkMesh::bake(geometry, settings);
    if (!mesh_) return false;
    makeCrowd(std::max(settings.maxAgents, static_cast<int>(agents_.size())));
    logDebug("walk mesh baked: {} polygons", mesh_->polygonCount());
    return true;
}

// A new crowd of the given room; the agents join it again where they stand.
void AgentCrowd::makeCrowd(int capacity) {
    for (PathAgent* a : agents_) leave(*a);
    float widest = std::max(0.1f, settings_.agentRadius);
    for (const PathAgent* a : agents_) widest = std::max(widest, a->radius);
    crowd_.reset(dtAllocCrowd());
    // DetourCrowd makes its grid's cells 3 times the radius it is given.
    const float cellRadius = widest * crowdSettings_.neighbourCellRadii / 3;
    if (!crowd_->init(capacity, cellRadius, &mesh_->navMesh())) {
        logError("path agents: the crowd could not be made for {} agents", capacity);
        crowd_.reset();
        capacity_ = 0;
        return;
    }
    capacity_ = capacity;
    sendAvoidance();
}

void AgentCrowd::setCrowdSettings(const CrowdSettings& settings) {
    const bool newCells = settings.neighbourCellRadii != crowdSettings_.neighbourCellRadii;
    crowdSettings_ = settings;
    if (crowd_ && newCells) makeCrowd(capacity_);
    if (crowd_) sendAvoidance();
    for (PathAgent* a : agents_) a->state_.sentRadius = -1;  // every agent's parameters go again
}

void AgentCrowd::sendAvoidance() {
    dtObstacleAvoidanceParams q = *crowd_->getObstacleAvoidanceParams(0);
    q.adaptiveDivs = static_cast<unsigned char>(crowdSettings_.avoidanceSectors);
    q.adaptiveRings = static_cast<unsigned char>(crowdSettings_.avoidanceRings);
    q.adaptiveDepth = static_cast<unsigned char>(crowdSettings_.avoidanceDepth);
    crowd_->setObstacleAvoidanceParams(0, &q);
}

std::optional<Vec3> AgentCrowd::nearestPointOnWalkMesh(const Vec3& point) const {
    Vec3 onMesh;
    dtPolyRef poly = 0;
    if (!mesh_ || !mesh_->nearestPoint(point, onMesh, poly)) return std::nullopt;
    return onMesh;
}

int AgentCrowd::agentsInCrowd() const {
    return static_cast<int>(
        std::count_if(agents_.begin(), agents_.end(), [](const PathAgent* a) { return a->onWalkMesh(); }));
}

// ---- agents joining and leaving -----------------------------------------------------------

void AgentCrowd::enlist(PathAgent& a) {
    if (a.state_.slot != UINT32_MAX) return;
    a.state_.slot = static_cast<std::uint32_t>(agents_.size());
    agents_.push_back(&a);
    a.state_.crowdIndex = -1;
    a.state_.targetDirty = a.hasDestination_;
}

// Switched off: the agent leaves the crowd, forgets its path and leaves its object where it is.
void AgentCrowd::dismiss(PathAgent& a) {
    if (a.state_.slot == UINT32_MAX) return;
    leave(a);
    PathAgent* last = agents_.back();
    agents_[a.state_.slot] = last;
    last->state_.slot = a.state_.slot;
    agents_.pop_back();
    a.state_.slot = UINT32_MAX;
    a.resetPath();
    a.state_.velocity = Vec3(0);
}

bool AgentCrowd::join(PathAgent& a) {
    PathAgent::CrowdState& s = a.state_;
    const SceneObject& o = a.object();
    if (!crowd_ || s.unplaceableVersion == o.transformVersion()) return false;
    Vec3 onMesh;
    dtPolyRef poly = 0;
    if (!mesh_->nearestPoint(o.position(), placementReach(a), onMesh, poly)) {
        s.unplaceableVersion = o.transformVersion();
        if (!s.toldOffMesh)
            logWarn("path agent on '{}' is not near the walk mesh and stands still", o.name());
        s.toldOffMesh = true;
        return false;
    }
    const dtCrowdAgentParams p = parametersFor(a, false, crowdSettings_);
    s.crowdIndex = crowd_->addAgent(&onMesh.x, &p);
    if (s.crowdIndex < 0) return false;
    s.motion = PathAgent::Motion::holding;
    s.avoiding = false;
    s.sentSpeed = a.speed;
    s.sentAcceleration = a.acceleration;
    s.sentRadius = a.radius;
    s.sentHeight = a.height;
    s.targetDirty = a.hasDestination_;
    s.writtenPosition = o.position();
    s.writtenVersion = o.transformVersion();
    return true;
}

void AgentCrowd::leave(PathAgent& a) {
    PathAgent::CrowdState& s = a.state_;
    if (s.crowdIndex >= 0 && crowd_) crowd_->removeAgent(s.crowdIndex);
    s.crowdIndex = -1;
    s.motion = PathAgent::Motion::holding;
    s.pending = false;
    s.targetDirty = a.hasDestination_;
}

// ---- one frame ----------------------------------------------------------------------------

void AgentCrowd::prepareMotion(Engine& engine) { prepareUpdate(engine.time().delta); }

void AgentCrowd::motionOwnWork(Engine& /*engine*/) { updateCrowd(); }

void AgentCrowd::runPhase(FramePhase phase, Engine& /*engine*/) {
    if (phase == FramePhase::motion) finishUpdate();
}

void AgentCrowd::update(float dt) {
    prepareUpdate(dt);
    updateCrowd();
    finishUpdate();
}

bool AgentCrowd::prepareUpdate(float dt) {
    librarySeconds_ = 0;
    preparedSeconds_ = 0;
    if (agents_.empty()) return false;
    if (!crowd_) {
        if (!toldNoMesh_) logInfo("path agents: this scene has no walk mesh, so its agents stand still");
        toldNoMesh_ = true;
        return false;
    }
    if (!(dt > 0)) return false;  // time scale 0: nothing walks
    if (static_cast<int>(agents_.size()) > capacity_)
        makeCrowd(std::max(capacity_ * 2, static_cast<int>(agents_.size())));
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        prefetchAhead(i);
        prepare(*agents_[i]);
    }
    preparedSeconds_ = dt;
    return true;
}

void AgentCrowd::updateCrowd() {
    if (!(preparedSeconds_ > 0) || !crowd_) return;
    const auto start = ThreadClock::now();
    crowd_->update(preparedSeconds_, nullptr);
    librarySeconds_ = std::chrono::duration<double>(ThreadClock::now() - start).count();
}

void AgentCrowd::finishUpdate() {
    const float dt = std::exchange(preparedSeconds_, 0.0f);
    if (!(dt > 0) || !crowd_) return;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        prefetchAhead(i, true);
        finish(*agents_[i], dt);
    }
}

// An agent, its object and its record in the crowd lie apart in memory: asking for those of the
// agents a few places ahead lets their loads overlap with the work on this one.
void AgentCrowd::prefetchAhead(std::size_t i, bool finishing) const {
    constexpr std::size_t agentsAhead = 8, objectsAhead = 4;
    // Every line of the agent: its crowd state, read next, is past the first.
    if (i + agentsAhead < agents_.size()) {
        const auto* agent = reinterpret_cast<const char*>(agents_[i + agentsAhead]);
        for (std::size_t at = 0; at < sizeof(PathAgent); at += 64) __builtin_prefetch(agent + at);
    }
    if (i + objectsAhead >= agents_.size()) return;
    const PathAgent& next = *agents_[i + objectsAhead];
    __builtin_prefetch(&next.object());
    if (next.state_.crowdIndex < 0) return;
    const dtCrowdAgent* agent = crowd_->getAgent(next.state_.crowdIndex);
    __builtin_prefetch(agent->npos);
    if (!finishing) return;
    // What finish reads of the crowd's record besides the position: the velocity, and for a
    // walking agent the corners it steers by and the end of its path.
    __builtin_prefetch(agent->vel);
    if (next.state_.motion != PathAgent::Motion::walking) return;
    __builtin_prefetch(agent->cornerVerts);
    __builtin_prefetch(&agent->ncorners);
    __builtin_prefetch(agent->corridor.getTarget());
}

void AgentCrowd::prepare(PathAgent& a) {
    PathAgent::CrowdState& s = a.state_;
    const SceneObject& o = a.object();
    if (s.crowdIndex >= 0 && o.transformVersion() != s.writtenVersion) {
        if (glm::distance(o.position(), s.writtenPosition) > kMovedByGame)
            leave(a);  // put down by the game
        else
            s.writtenVersion = o.transformVersion();  // only turned
    }
    if (s.crowdIndex < 0 && !join(a)) return;
    takeDestination(a);
    const Vec3 at = vec(crowd_->getAgent(s.crowdIndex)->npos);
    if (s.arrived && a.hasDestination_ &&
        glm::distance(at, a.destination_) > a.stoppingDistance + kResumeMargin) {
        s.arrived = false;
        s.targetDirty = true;
    }
    const bool walking = a.hasDestination_ && s.target != 0 && !a.stopped_ && !s.arrived;
    if (!walking && (s.motion == PathAgent::Motion::walking || (a.stopped_ && s.velocity != Vec3(0))))
        hold(a);
    else if (walking && (s.motion != PathAgent::Motion::walking || s.targetDirty))
        walk(a);
    sendParameters(a, s.motion == PathAgent::Motion::walking);
}

// Puts a new destination on the walk mesh.
void AgentCrowd::takeDestination(PathAgent& a) {
    PathAgent::CrowdState& s = a.state_;
    if (!a.hasDestination_ || s.target != 0) return;
    Vec3 onMesh;
    dtPolyRef poly = 0;
    if (!mesh_->nearestPoint(a.requested_, onMesh, poly)) return a.resetPath();
    a.destination_ = onMesh;
    s.target = poly;
    s.targetDirty = true;
}

// Halts: a stopped agent at once, an arrived one braking with its acceleration.
void AgentCrowd::hold(PathAgent& a) {
    PathAgent::CrowdState& s = a.state_;
    const float still[3] = {0, 0, 0};
    crowd_->requestMoveVelocity(s.crowdIndex, still);
    if (a.stopped_) {
        dtCrowdAgent* agent = crowd_->getEditableAgent(s.crowdIndex);
        dtVset(agent->vel, 0, 0, 0);
        dtVset(agent->nvel, 0, 0, 0);
        dtVset(agent->dvel, 0, 0, 0);
        s.velocity = Vec3(0);
    }
    s.motion = PathAgent::Motion::holding;
    s.pending = false;
}

// Sends the agent to its destination; a destination that moved a little is slid along the
// current path's end instead of planning the whole path again.
void AgentCrowd::walk(PathAgent& a) {
    PathAgent::CrowdState& s = a.state_;
    dtCrowdAgent* agent = crowd_->getEditableAgent(s.crowdIndex);
    const bool adjust = s.motion == PathAgent::Motion::walking &&
                        agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
                        glm::distance(vec(agent->corridor.getTarget()), a.destination_) <= 2 * a.radius;
    if (adjust &&
        agent->corridor.moveTargetPosition(&a.destination_.x, &mesh_->query(), crowd_->getFilter(0))) {
        dtVcopy(agent->targetPos, agent->corridor.getTarget());
        agent->targetRef = agent->corridor.getLastPoly();
    } else {
        crowd_->requestMoveTarget(s.crowdIndex, s.target, &a.destination_.x);
    }
    s.motion = PathAgent::Motion::walking;
    s.targetDirty = false;
}

void AgentCrowd::sendParameters(PathAgent& a, bool walking) {
    PathAgent::CrowdState& s = a.state_;
    if (s.avoiding == walking && s.sentSpeed == a.speed && s.sentAcceleration == a.acceleration &&
        s.sentRadius == a.radius && s.sentHeight == a.height)
        return;
    const dtCrowdAgentParams p = parametersFor(a, walking, crowdSettings_);
    crowd_->updateAgentParameters(s.crowdIndex, &p);
    s.avoiding = walking;
    s.sentSpeed = a.speed;
    s.sentAcceleration = a.acceleration;
    s.sentRadius = a.radius;
    s.sentHeight = a.height;
}

void AgentCrowd::finish(PathAgent& a, float dt) {
    PathAgent::CrowdState& s = a.state_;
    if (s.crowdIndex < 0) return;
    const dtCrowdAgent* agent = crowd_->getAgent(s.crowdIndex);
    const Vec3 at = vec(agent->npos);
    s.velocity = vec(agent->vel);
    if (s.motion == PathAgent::Motion::walking) {
        s.pending = agent->targetState != DT_CROWDAGENT_TARGET_VALID;
        s.remaining = pathLeft(a);
        if (!s.pending && s.remaining <= std::max(a.stoppingDistance, kArrival)) {
            s.arrived = true;
            hold(a);
        }
    } else {
        s.remaining = a.hasDestination_ ? glm::distance(at, a.destination_) : 0;
    }
    SceneObject& o = a.object();
    if (at != s.writtenPosition) parents_.setPosition(o, at);
    face(a, s.velocity, dt);
    s.writtenPosition = at;
    s.writtenVersion = o.transformVersion();
}

// Along the corners the crowd steers by, then straight on to the end of the path.
float AgentCrowd::pathLeft(const PathAgent& a) const {
    const dtCrowdAgent* agent = crowd_->getAgent(a.state_.crowdIndex);
    float left = 0;
    const float* from = agent->npos;
    for (int i = 0; i < agent->ncorners; ++i) {
        left += dtVdist(from, &agent->cornerVerts[i * 3]);
        from = &agent->cornerVerts[i * 3];
    }
    const bool toTheEnd =
        agent->ncorners > 0 && (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!toTheEnd) left += dtVdist(from, agent->corridor.getTarget());
    return left;
}

// Turns the object about the vertical towards where it walks, at most angularSpeed per second.
void AgentCrowd::face(PathAgent& a, const Vec3& velocity, float dt) {
    const Vec2 flat(velocity.x, velocity.z);
    if (glm::length(flat) < std::max(0.05f, kTurningShare * a.speed)) return;
    SceneObject& o = a.object();
    const Vec3 forward = o.forward();
    const float have = std::atan2(forward.x, forward.z);
    const float want = std::atan2(flat.x, flat.y);
    float turn = std::remainder(want - have, 2 * glm::pi<float>());
    if (a.angularSpeed > 0) {
        const float most = glm::radians(a.angularSpeed) * dt;
        turn = std::clamp(turn, -most, most);
    }
    if (std::abs(turn) < 1e-6f) return;
    parents_.setRotation(o, glm::angleAxis(have + turn, Vec3(0, 1, 0)));
}

// ---- scenes -------------------------------------------------------------------------------

void AgentCrowd::sceneLoaded(Engine& engine, const nlohmann::json& settings) {
    setCrowdSettings(CrowdSettings::fromScene(settings));
    bake(engine.objects(), WalkMeshSettings::fromScene(settings));
}

void AgentCrowd::sceneUnloading(Engine& /*engine*/) {
    for (PathAgent* a : agents_) leave(*a);
    crowd_.reset();
    mesh_.reset();
    capacity_ = 0;
}
}  // namespace engine
