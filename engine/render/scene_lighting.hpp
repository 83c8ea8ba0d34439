#pragma once
// Scene-wide light: the ambient colour and optional distance fog. Each scene starts from its
// "lighting" settings block; the game may change them while it runs (the brightness slider).
#include <nlohmann/json_fwd.hpp>

#include "engine/core/load_context.hpp"
#include "engine/core/math.hpp"

namespace engine {
struct Fog {
    bool enabled = false;
    Color color{0.82f, 0.74f, 0.60f, 1};  // desert haze
    float start = 60;                     // world units from the camera: clear before it
    float end = 300;                      // fully fogged beyond it
};

struct SceneLighting {
    Color ambient{0.35f, 0.35f, 0.35f, 1};
    Fog fog;
};

// The scene settings' "lighting" block:
//   {"ambient": [r, g, b] | "#rrggbb", "fog": {"enabled": true, "color": ..., "start": 60, "end": 300}}
// Every key is optional (a "fog" block turns fog on unless it says "enabled": false); faults go
// to `ctx` and leave the defaults.
SceneLighting readSceneLighting(const nlohmann::json& settings, LoadContext& ctx);
}  // namespace engine
