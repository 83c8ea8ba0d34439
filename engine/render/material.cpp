/*
 * Fills a Material from parsed JSON, one key at a time, and reports faults under the name of the
 * key being read.
 */
#include "engine/render/material.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.hpp"

namespace engine {
void readMaterial(const nlohmann::json& data, Material& out, LoadContext& ctx) {
    if (!data.is_object())
        return ctx.error("a material is an object with \"color\", \"alpha\", \"texture\", \"unlit\", \"fog\"");
    // nlohmann::json keeps object keys sorted by default, so alpha comes up before color; the loop
    // passes over it and it is read afterwards.
    for (const auto& [key, value] : data.items()) {
        ctx.field = key;
        if (key == "color") {
            FieldCodec<Color>::load(value, out.color, ctx);
        } else if (key == "texture") {
            FieldCodec<SpriteRef>::load(value, out.texture, ctx);
        } else if (key == "unlit") {
            FieldCodec<bool>::load(value, out.unlit, ctx);
        } else if (key == "fog") {
            FieldCodec<bool>::load(value, out.fog, ctx);
        } else if (key != "alpha") {
            ctx.error("unknown key");
        }
    }
    // The alpha key wins over a colour's own alpha, whatever order the file lists them in.
    if (data.contains("alpha")) {
        ctx.field = "alpha";
        FieldCodec<float>::load(data["alpha"], out.color.a, ctx);
    }
    // Leaves no key name behind for an error reported later through the same context.
    ctx.field.clear();
}
}  // namespace engine
