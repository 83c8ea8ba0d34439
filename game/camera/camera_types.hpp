#pragma once
// The camera and screen helpers' types for the content registry.
#include "engine/core/registry.hpp"

namespace game::camera {
void registerCameraTypes(engine::Registry& registry);
}
