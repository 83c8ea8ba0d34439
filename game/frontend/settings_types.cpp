/*
 * Registers the settings menu and the erase-progress dialog by calling each type's own describe.
 */
#include "game/frontend/settings_types.hpp"

#include "game/frontend/erase_progress_dialog.hpp"
#include "game/frontend/settings.hpp"

namespace game::frontend {
void registerSettingsTypes(engine::Registry& registry) {
    Settings::describe(registry);
    EraseProgressDialog::describe(registry);
}
}  // namespace game::frontend
