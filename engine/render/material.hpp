#pragma once
// A material: what a mesh is drawn with. Shared by every renderer that names it, so a change of
// its colour shows on all of them at once.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/asset_ref.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/math.hpp"

namespace engine {
using MaterialId = std::uint32_t;

struct Material {
    std::string name;
    MaterialId id = 0;
    Color color;         // alpha below 1 draws blended
    SpriteRef texture;   // optional; multiplied by the colour
    bool unlit = false;  // flat colour, no sun or ambient light
    bool fog = true;     // false: the scene's distance fog leaves it alone (the sky)

    bool blended() const { return color.a < 1; }
};

// A material file's data: {"color": [r, g, b(, a)] or "#rrggbb(aa)", "alpha": 0..1,
// "texture": "sprite name", "unlit": true, "fog": false}. Every key is optional; faults go to `ctx`.
void readMaterial(const nlohmann::json& data, Material& out, LoadContext& ctx);
}  // namespace engine
