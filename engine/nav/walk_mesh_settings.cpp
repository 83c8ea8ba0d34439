/*
 * Reads the walk mesh settings from scene JSON, starting with the defaults and overwriting a field
 * only when its value passes the check. Float settings share a table of key, member and lower
 * bound, while the integer agent count is handled separately.
 */
#include "engine/nav/walk_mesh_settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {
namespace {
struct Entry {
    const char* key;
    float WalkMeshSettings::*value;
    // Inclusive. The cell sizes start above zero because the bake divides by them.
    float lowest;
};
constexpr Entry kEntries[] = {
    {"agentRadius", &WalkMeshSettings::agentRadius, 0.0f},
    {"agentHeight", &WalkMeshSettings::agentHeight, 0.01f},
    {"maxClimb", &WalkMeshSettings::maxClimb, 0.0f},
    {"maxSlope", &WalkMeshSettings::maxSlope, 0.0f},
    {"cellSize", &WalkMeshSettings::cellSize, 0.01f},
    {"cellHeight", &WalkMeshSettings::cellHeight, 0.01f},
};
}  // namespace

WalkMeshSettings WalkMeshSettings::fromScene(const nlohmann::json& settings) {
    WalkMeshSettings out;
    if (!settings.is_object()) return out;
    const auto block = settings.find("walkMesh");
    if (block == settings.end()) return out;
    if (!block->is_object()) {
        logWarn("scene settings: walkMesh must be an object");
        return out;
    }
    for (const auto& [key, value] : block->items()) {
        // A maxAgents that fails this test falls through; the table has no such key, so it ends in
        // the warning below.
        if (key == "maxAgents" && value.is_number_integer() && value.get<int>() > 0) {
            out.maxAgents = value.get<int>();
            continue;
        }
        const Entry* entry = nullptr;
        for (const Entry& e : kEntries)
            if (key == e.key) entry = &e;
        if (entry && value.is_number() && value.get<float>() >= entry->lowest)
            out.*(entry->value) = value.get<float>();
        else
            logWarn("scene settings: walkMesh.{} is not a setting or has a wrong value", key);
    }
    return out;
}
}  // namespace engine
