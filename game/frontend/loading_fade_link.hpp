#pragma once
// Interface widgets drawn over the 3D scene would stay on top of the loading overlay; this ties
// a widget group's opacity to the overlay's alpha: the button labels fade out as the overlay
// fades in, and a "loading" note can fade in with it. Needs a GroupOpacity on its object.
#include "engine/core/engine.hpp"
#include "game/frontend/now_loading.hpp"

namespace game::frontend {
class LoadingFadeLink : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    bool showWhileLoading = false;  // false: visible until the overlay fades in; true: the reverse

    void onFirstActive() override;
    void afterTick() override;

  private:
    engine::Ref<nowLoading> overlay_;
};
}  // namespace game::frontend
