/*
 * Turns a scene's "lighting" settings into a SceneLighting, starting from the struct's defaults
 * and overwriting just what the keys give. ctx.field holds the dotted path of the value being
 * read, such as lighting.fog.start, so it has to be set before a codec or an error call.
 */
#include "engine/render/scene_lighting.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.hpp"

namespace engine {
namespace {
void readFog(const nlohmann::json& data, Fog& fog, LoadContext& ctx) {
    if (!data.is_object())
        return ctx.error("\"fog\" is an object with \"enabled\", \"color\", \"start\", \"end\"");
    // Set ahead of the loop so that an explicit "enabled" key still has the last word.
    fog.enabled = true;
    for (const auto& [key, value] : data.items()) {
        ctx.field = "lighting.fog." + key;
        if (key == "enabled")
            FieldCodec<bool>::load(value, fog.enabled, ctx);
        else if (key == "color")
            FieldCodec<Color>::load(value, fog.color, ctx);
        else if (key == "start")
            FieldCodec<float>::load(value, fog.start, ctx);
        else if (key == "end")
            FieldCodec<float>::load(value, fog.end, ctx);
        else
            ctx.error("unknown key");
    }
    // Checked after the loop because one key may come alone: {"end": 50} meets the default start
    // of 60 and fails. The reset also turns fog off again.
    if (fog.end <= fog.start) {
        ctx.field = "lighting.fog";
        ctx.error("\"end\" must lie beyond \"start\"");
        fog = Fog{};
    }
}
}  // namespace

SceneLighting readSceneLighting(const nlohmann::json& settings, LoadContext& ctx) {
    SceneLighting out;
    if (!settings.is_object() || !settings.contains("lighting")) return out;
    const nlohmann::json& block = settings["lighting"];
    ctx.field = "lighting";
    if (!block.is_object()) {
        ctx.error("\"lighting\" is an object with \"ambient\" and \"fog\"");
        return out;
    }
    for (const auto& [key, value] : block.items()) {
        ctx.field = "lighting." + key;
        if (key == "ambient")
            FieldCodec<Color>::load(value, out.ambient, ctx);
        else if (key == "fog")
            readFog(value, out.fog, ctx);
        else
            ctx.error("unknown key");
    }
    ctx.field.clear();
    return out;
}
}  // namespace engine
