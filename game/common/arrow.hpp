#pragma once
// A flying arrow: turns along its flight, sticks in an enemy unit, vanishes on the ground or
// after 5 s. Visual only: it changes nobody's lives.
#include <array>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/common/tags.hpp"

namespace game {
class Arrow : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);
    static constexpr float lifetime = 5.0f;

    engine::ObjRef arrowOwner;
    std::string archerTag;
    // The tags of the units it can stick in, the archer's own side passed over: the campaign's
    // two sides unless the shooter names its battle's.
    std::array<std::string, 2> unitTags{std::string(tags::enemy), std::string(tags::knight)};
    engine::RigidBody* rb = nullptr;

    void onFirstActive() override;
    void tick() override;
    void onTriggerEnter(engine::SceneObject& other) override;

    bool stuck() const { return stuck_; }

  private:
    bool stuck_ = false;
};
}  // namespace game
