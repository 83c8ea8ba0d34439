#pragma once
// How a scene's walk mesh is baked: the "walkMesh" block of the scene's "settings".
#include <nlohmann/json_fwd.hpp>

namespace engine {
struct WalkMeshSettings {
    float agentRadius = 0.5f;  // the mesh keeps this far from edges and obstacles
    float agentHeight = 2.0f;  // headroom an agent needs
    float maxClimb = 0.4f;     // highest step an agent walks up
    float maxSlope = 45.0f;    // steepest walkable slope, degrees
    float cellSize = 0.3f;     // horizontal resolution of the bake
    float cellHeight = 0.1f;   // vertical resolution of the bake (heights are this exact)
    int maxAgents = 256;       // room in the crowd at first; it grows when more agents join

    // Reads settings["walkMesh"]; unknown keys and wrong values are logged and left at their defaults.
    static WalkMeshSettings fromScene(const nlohmann::json& settings);
};
}  // namespace engine
