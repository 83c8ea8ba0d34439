#include "game/frontend/settings_types.hpp"

#include "game/frontend/settings.hpp"

namespace game::frontend {
void registerSettingsTypes(engine::Registry& registry) {
    Settings::describe(registry);
}
}  // namespace game::frontend
