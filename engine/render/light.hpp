#pragma once
// A light: the directional sun (its direction is the object's forward axis) or a spot light
// with a cone.
#include <cstdint>

#include "engine/core/registry.hpp"

namespace engine {
enum class LightKind : std::uint8_t { directional, spot };

class Light : public Component {
  public:
    static void describe(TypeBuilder<Light>& t);

    // Settings (scene data), read each frame.
    LightKind kind = LightKind::directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    float range = 10;         // spot: reach in world units
    float spotAngle = 30;     // spot: the whole cone's opening, in degrees
    bool castShadows = true;  // drawn for the sun only

    Vec3 position() const { return object().position(); }
    Vec3 direction() const { return object().forward(); }
    // The opening the renderer uses: the spot angle kept within 1..179 degrees.
    float coneAngle() const;
    // Cosine of half the cone: a point is lit when the cosine of its angle off the axis is above it.
    float coneCosine() const;
    bool lights(const Vec3& point) const;  // spot: inside cone and range; sun: everywhere
};

template <>
struct FieldCodec<LightKind> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, LightKind& v, LoadContext& ctx);
};
}  // namespace engine
