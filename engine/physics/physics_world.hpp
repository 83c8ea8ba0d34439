#pragma once
// The physics service: fixed steps from game time, shapes and bodies that follow their objects,
// trigger entries and ray casts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/ray_hit.hpp"

class btBroadphaseProxy;
class btCollisionObject;

namespace engine {
class Engine;
class PhysicsShape;
class SceneObject;
class RigidBody;
class TriggerPairs;
struct ShapeLink;

class PhysicsWorld : public EngineSystem {
  public:
    explicit PhysicsWorld(float stepsPerSecond = 50);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The fixed step. Game time that passed is cut into steps of this length; at time scale 0
    // no step runs and nothing moves.
    float stepLength() const { return static_cast<float>(step_); }
    void setStepsPerSecond(float stepsPerSecond);
    // More steps than this in one frame are dropped, so that a long frame cannot snowball.
    int maxStepsPerFrame() const { return maxSteps_; }
    void setMaxStepsPerFrame(int steps) { maxSteps_ = steps < 1 ? 1 : steps; }
    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);
    std::uint64_t stepsTaken() const { return stepsTaken_; }

    // Whether shapes of two collision layers meet (every layer meets every layer until told
    // otherwise). A change takes effect at the next step; the scene's settings set it with
    // "physics": {"layersApart": [["a", "b"], ...]}, all layers meeting again at each scene load.
    void setLayersMeet(std::string_view a, std::string_view b, bool meet);
    bool layersMeet(std::string_view a, std::string_view b) const;

    // The first shape along the ray, within `maxDistance` (unlimited by default).
    std::optional<RayHit> castRay(const Ray& ray, float maxDistance = kUnlimited,
                                  RayTriggers triggers = RayTriggers::hit) const;
    // Straight down from `from`, at most `length`.
    std::optional<RayHit> castRayDown(const Vec3& from, float length,
                                      RayTriggers triggers = RayTriggers::hit) const;
    // Every shape along the ray, nearest first, into `hits` (cleared first).
    void castRayAll(const Ray& ray, float maxDistance, std::vector<RayHit>& hits,
                    RayTriggers triggers = RayTriggers::hit) const;

    // Shapes and kinematic bodies take their objects' transforms now; dynamic bodies whose objects
    // were moved by the game jump there. The physics phase does this every frame.
    void syncTransforms();
    // Game time to simulate: runs the whole fixed steps it covers (the physics phase calls this).
    void advance(double gameSeconds);

    void runPhase(FramePhase phase, Engine& engine) override;
    void sceneLoaded(Engine& engine, const nlohmann::json& settings) override;

  private:
    friend class PhysicsShape;
    friend class RigidBody;
    struct Bullet;
    // A stand-alone shape and what a step needs to see whether its object moved and to bound it
    // again, side by side so that thousands of units at rest or walking are looked over without
    // visiting each component, and are bounded without visiting Bullet's shape.
    struct Follower {
        const SceneObject* object;
        PhysicsShape* shape;
        btCollisionObject* collision;
        btBroadphaseProxy* proxy;  // its leaf in the shapes' tree
        std::uint64_t seenVersion;
        Vec3 offset;      // as in the shape's link
        Vec3 builtScale;  // as in the shape's link
        // Bounds in the shape's own axes, margin included, for shapes bounded as Bullet bounds
        // boxes and capsules (turned, then made axis-aligned); other shapes ask Bullet.
        float halfExtents[3];
        bool boxBounds;
        bool inGrid;  // its handle is in the broadphase's grid, not in the shapes' tree
    };

    // Membership, driven by the components' activation.
    void addShape(PhysicsShape& shape);
    void removeShape(PhysicsShape& shape);
    void remakeShape(PhysicsShape& shape);
    void moveToLayer(PhysicsShape& shape);
    // Takes the shape's object out of Bullet's world and puts it back with its filter groups now.
    void refile(PhysicsShape& shape);
    void applyLayerChanges();
    void keepLayersApart(const nlohmann::json& pairs);
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void remakeBody(RigidBody& body);

    void standAlone(PhysicsShape& shape);
    void dropStandAlone(PhysicsShape& shape);
    void file(btCollisionObject& object, const ShapeLink& link);
    void unfile(btCollisionObject& object);
    void buildShape(PhysicsShape& shape);
    void followObject(const Follower& follower);
    void boundAgain(const Follower& follower);
    void prefetchFollowers(std::size_t index) const;
    void followObject(RigidBody& body, bool teleport);
    void stepOnce();
    void applyPendingForces();
    void writeBackBodies();
    void deliverTriggerEntries();
    bool clipToScene(const Ray& ray, float maxDistance, Vec3& from, Vec3& to, float& start) const;

    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<TriggerPairs> triggers_;
    std::vector<PhysicsShape*> shapes_;
    std::vector<Follower> followers_;
    std::vector<RigidBody*> bodies_;
    double step_ = 0.02;
    double accumulated_ = 0;
    int maxSteps_ = 8;
    std::uint64_t stepsTaken_ = 0;
    std::uint32_t nextShapeId_ = 0;
    bool layersChanged_ = false;
};

// Finds the physics service of the running engine (nullptr when it was not installed).
PhysicsWorld* physicsWorld(const Engine& engine);
}  // namespace engine
