/*
 * Gives the registry the descriptions of two behaviours and the settings menu's class-wide reset
 * function.
 */
#include "game/common/common_types.hpp"

#include "game/common/arrow.hpp"
#include "game/common/screen_height_clamp.hpp"
#include "game/common/settings_menu.hpp"

namespace game {
void registerCommonTypes(engine::Registry& registry) {
    Arrow::describe(registry);
    ScreenHeightClamp::describe(registry);
    registry.addClassWideReset(&SettingsMenu::resetClassWide);
}
}  // namespace game
