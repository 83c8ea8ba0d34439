/*
 * Keeps one class-wide reference to the menu's content; an empty reference counts as not shown.
 */
#include "game/common/settings_menu.hpp"

#include "engine/core/scene_object.hpp"

namespace game {
engine::ObjRef SettingsMenu::settingsMenu;

void SettingsMenu::resetClassWide() { settingsMenu.reset(); }

bool SettingsMenu::shown() {
    return settingsMenu && settingsMenu->activeSelf();
}
}  // namespace game
