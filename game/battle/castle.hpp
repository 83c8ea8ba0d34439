#pragma once
// One part of a castle: its lives, its extra reach for attackers, its broken version.
#include "engine/core/engine.hpp"

namespace game::battle {
class Castle : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    float lives = 0;
    float size = 0;
    engine::TemplateRef fracture;

    void tick() override;

    // Parts named "Castle gate" or "1" fall into an unrotated broken copy; the rest keep their yaw.
    static engine::Quat fractureRotation(const engine::SceneObject& part);

  private:
    bool fallen_ = false;
};
}  // namespace game::battle
