#pragma once
// Scene data names emitter shapes by word: "sphere" or "cone".
#include "engine/core/field_codec.hpp"
#include "engine/effects/emitter_shape.hpp"

namespace engine {
template <>
struct FieldCodec<EmitterShape> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, EmitterShape& v, LoadContext& ctx) {
        const std::string name = j.is_string() ? j.get<std::string>() : std::string();
        if (name == "sphere")
            v = EmitterShape::sphere;
        else if (name == "cone")
            v = EmitterShape::cone;
        else
            ctx.error("expected \"sphere\" or \"cone\"");
    }
};
}  // namespace engine
