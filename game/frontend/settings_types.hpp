#pragma once
// The settings menu's types for the content registry.
#include "engine/core/registry.hpp"

namespace game::frontend {
void registerSettingsTypes(engine::Registry& registry);
}
