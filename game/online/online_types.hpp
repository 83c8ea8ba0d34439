#pragma once
// Registers the online behaviours and lets their remote calls run.
#include "engine/core/registry.hpp"
#include "rooms/views/room_service.hpp"

namespace game::online {
void registerOnlineTypes(engine::Registry& registry);
// The operations remote calls may run, each checked against the message set.
void bindOnlineCalls(rooms::views::RemoteCalls& calls);
}  // namespace game::online
