#pragma once
// A flying arrow: turns along its flight, sticks in an enemy unit, vanishes on the ground or
// after 5 s. Visual only: it changes nobody's lives.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/physics/rigid_body.hpp"

namespace game {
class Arrow : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);
    static constexpr float lifetime = 5.0f;

    engine::ObjRef arrowOwner;
    std::string archerTag;
    engine::RigidBody* rb = nullptr;

    void onFirstActive() override;
    void tick() override;
    void onTriggerEnter(engine::SceneObject& other) override;

    bool stuck() const { return stuck_; }

  private:
    bool stuck_ = false;
};
}  // namespace game
