/*
 * Follows the loading overlay's alpha after each tick and writes it, or its complement, to the
 * group's opacity.
 */
#include "game/frontend/loading_fade_link.hpp"

#include <algorithm>

#include "engine/ui/group_opacity.hpp"

namespace game::frontend {
void LoadingFadeLink::describe(engine::Registry& registry) {
    registry.add<LoadingFadeLink>("LoadingFadeLink").field("showWhileLoading", &LoadingFadeLink::showWhileLoading);
}

void LoadingFadeLink::onFirstActive() {
    overlay_ = engine().objects().findOfType<nowLoading>();
    // Applied at once, so the group does not wait for its first afterTick to match the overlay.
    afterTick();
}

void LoadingFadeLink::afterTick() {
    auto* group = object().get<engine::ui::GroupOpacity>();
    if (!group) return;
    // Without an overlay nothing counts as covered. An alpha of 0.25 gives 0.25 with
    // showWhileLoading and 0.75 without.
    const float covered = overlay_ ? std::clamp(overlay_->alpha(), 0.0f, 1.0f) : 0.0f;
    group->alpha = showWhileLoading ? covered : 1 - covered;
}
}  // namespace game::frontend
