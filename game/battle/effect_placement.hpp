#pragma once
// Effects placed by the battle (landing, death, explosion) leave once they have played, so a
// long battle does not pile them up.
#include "engine/core/engine.hpp"

namespace game::battle {
// Seconds an effect copy is kept when it carries no particle effect to measure.
inline constexpr float plainEffectSeconds = 2.0f;

engine::SceneObject& placeEffect(engine::Engine& engine, const engine::TemplateRef& effect,
                                 const engine::Vec3& position, const engine::Quat& rotation,
                                 engine::SceneObject* parent = nullptr);
}  // namespace game::battle
