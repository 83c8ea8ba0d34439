#pragma once
// The loading overlay: a wide, see-through plane that waits out of sight and fades in over the
// scene once a change of scene is under way. At most one per scene; its renderer's colour is
// faded through its alpha (the renderer's own colour, so the shared material is left alone).
#include "engine/core/engine.hpp"

namespace game::frontend {
class nowLoading : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // A change of scene is under way; the overlay of the scene fades in. Shared by every scene.
    static inline bool canFade = false;
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();
    bool fadeFlag = false;  // this overlay has started its fade

    static constexpr engine::Vec3 hiddenPosition{0, -3, 0};
    static constexpr engine::Vec3 shownPosition{0, 7.5f, 0};

    void onFirstActive() override;
    void tick() override;
    engine::Routine fade();

    // The alpha last written (0 before the fade; a little above 1 at its end).
    float alpha() const { return alpha_; }

  private:
    void setAlpha(float alpha);
    void hide();
    float alpha_ = 0;
    int failedLoadsAtFade_ = 0;
};
}  // namespace game::frontend
