#pragma once
// A headless world with physics installed and a few helpers to build scenes in code.
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace engine::physics_testing {
// Writes the name of every object it is told has entered a trigger volume with it.
class TriggerLog : public Behaviour {
  public:
    std::vector<std::string> entered;
    bool heardBeforeFirstActive = false;
    void onTriggerEnter(SceneObject& other) override {
        entered.push_back(other.name());
        heardBeforeFirstActive = heardBeforeFirstActive || !started();
    }
};

inline void registerTypes(Registry& registry) {
    registerPhysicsTypes(registry);
    registry.add<TriggerLog>("TriggerLog");
}

inline testing::TestWorldOptions options(float frameTime) {
    testing::TestWorldOptions o;
    o.frameTime = frameTime;
    return o;
}

struct PhysicsScene {
    explicit PhysicsScene(float frameTime = 0.02f) : world(registerTypes, options(frameTime)) {
        physics = &installPhysics(world.engine());
    }

    SceneObject& object(const std::string& name, const Vec3& position, SceneObject* parent = nullptr) {
        SceneObject& o = world.objects().create(name, parent);
        o.setPosition(position);
        return o;
    }
    template <class Shape>
    Shape& shaped(const std::string& name, const Vec3& position) {
        return object(name, position).add<Shape>();
    }

    testing::TestWorld world;
    PhysicsWorld* physics = nullptr;
};
}  // namespace engine::physics_testing
