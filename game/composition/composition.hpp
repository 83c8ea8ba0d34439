#pragma once
// Which component types and engine services make up the game.
#include <memory>

#include "engine/core/engine.hpp"
#include "platform/ads/house_ad_settings.hpp"

namespace sandkeep {
std::unique_ptr<engine::Registry> makeRegistry();
void registerGameTypes(engine::Registry& registry);
// `touchLayout`: the battle scenes show their touch controls (--touch or a touch screen).
// `ads`: how this machine's house ads answer (the defaults: online, nothing drawn).
void installServices(engine::Engine& engine, bool touchLayout, const platform::ads::HouseAdSettings& ads = {});
}  // namespace sandkeep
