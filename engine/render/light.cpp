/*
 * Reads a light's kind by its name, binds its settings to named scene fields and works out whether
 * a point is lit.
 */
#include "engine/render/light.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/named_enum.hpp"

namespace engine {
namespace {
constexpr EnumName<LightKind> kindNames[] = {{LightKind::directional, "directional"},
                                             {LightKind::spot, "spot"}};
}

void FieldCodec<LightKind>::load(const nlohmann::json& j, LightKind& v, LoadContext& ctx) {
    loadNamedEnum<LightKind>(j, v, ctx, kindNames);
}

void Light::describe(TypeBuilder<Light>& t) {
    t.field("kind", &Light::kind)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("castShadows", &Light::castShadows);
}

float Light::coneAngle() const {
    return std::clamp(spotAngle, 1.0f, 179.0f);
}

float Light::coneCosine() const {
    // The angle covers the whole cone, so half of it counts: 30 degrees gives the cosine of 15,
    // about 0.966.
    return std::cos(glm::radians(coneAngle()) * 0.5f);
}

bool Light::lights(const Vec3& point) const {
    if (kind == LightKind::directional) return true;
    const Vec3 offset = point - position();
    const float distance = glm::length(offset);
    if (distance > range) return false;
    // At the light itself the offset has no usable direction, and dividing by its length could
    // divide by zero.
    if (distance < 1e-6f) return true;
    return glm::dot(offset / distance, direction()) >= coneCosine();
}
}  // namespace engine
