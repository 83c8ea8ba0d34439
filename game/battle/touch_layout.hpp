#pragma once
// Whether the battle runs with its touch layout. A battle scene names the template of its touch
// layout in its settings ("touchLayout"); when the game runs with touch input (--touch or a
// touch screen) the layout is placed as the scene loads, before any of the scene's creation
// moments, so the battle's behaviours find the object "Mobile" from the start.
#include <string>

#include "engine/core/engine.hpp"

namespace game::battle {
class TouchLayout : public engine::EngineSystem {
  public:
    explicit TouchLayout(bool wanted) : wanted_(wanted) {}
    bool wanted() const { return wanted_; }
    void setWanted(bool wanted) { wanted_ = wanted; }
    void sceneLoaded(engine::Engine& engine, const nlohmann::json& settings) override;

  private:
    bool wanted_;
};

inline constexpr const char* minimapTexture = "minimap";

// Adds the battle's engine systems (once) and declares the minimap's texture; `touch` asks for
// the touch layout.
void installBattleSystems(engine::Engine& engine, bool touch);
}  // namespace game::battle
