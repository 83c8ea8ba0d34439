#pragma once
// How the crowd steers its walking agents: the "crowd" block of the scene's "settings". The
// defaults are DetourCrowd's own high-quality sampling; a crowded battle may trade some of it
// for time.
#include <nlohmann/json_fwd.hpp>

namespace engine {
struct CrowdSettings {
    float neighbourRadii = 12;    // other agents and walls are looked for within this many radii
    float pathLookaheadRadii = 30;  // how far ahead, in radii, a path is straightened
    // The crowd files its agents in square cells this many times the widest agent's radius wide
    // for the neighbour search (DetourCrowd's own is 3): wider cells, fewer cells to walk.
    float neighbourCellRadii = 3;
    // Obstacle avoidance samples velocities on rings of sectors, refining around the best one:
    // sectors × rings + 1 samples per refinement, `avoidanceDepth` refinements.
    int avoidanceSectors = 7;
    int avoidanceRings = 2;
    int avoidanceDepth = 5;

    // Reads settings["crowd"]; unknown keys and wrong values are logged and left at their defaults.
    static CrowdSettings fromScene(const nlohmann::json& settings);
};
}  // namespace engine
