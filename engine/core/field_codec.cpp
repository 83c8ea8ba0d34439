/*
 * Reads the JSON forms of rotations, colours, and references to objects and templates. A value
 * that does not fit is reported through ctx.error and the load returns normally, so the caller can
 * go on and gather further faults. Number lists go through readFloats; references are looked up by
 * name through the callbacks in the context.
 */
#include "engine/core/field_codec.hpp"

#include <cstdio>

namespace engine {
namespace codec_detail {
// Takes exactly n numbers. Elements are written as they pass, so a false result can leave out
// partly filled: [1, "a", 3] has already stored the 1. Read into a local array where the target
// must stay whole on a fault.
bool readFloats(const nlohmann::json& j, float* out, int n, const LoadContext& ctx, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.error(std::string("expected ") + what);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) {
            ctx.error(std::string("expected numbers in ") + what);
            return false;
        }
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}
}  // namespace codec_detail

void FieldCodec<Quat>::load(const nlohmann::json& j, Quat& v, LoadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        float q[4];
        // The data puts w last but the constructor takes it first: [0, 0, 0, 1] becomes Quat(1, 0,
        // 0, 0), no rotation.
        if (codec_detail::readFloats(j, q, 4, ctx, "[x, y, z, w]")) v = glm::normalize(Quat(q[3], q[0], q[1], q[2]));
        return;
    }
    Vec3 e;
    if (codec_detail::readFloats(j, &e.x, 3, ctx, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]"))
        v = eulerDegrees(e);
}

void FieldCodec<Color>::load(const nlohmann::json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length picks the form, because sscanf ignores whatever follows its last conversion.
        // "#ff8000" gives 255, 128, 0 and leaves a at 255, so the colour is opaque.
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) return ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float c[3];
        if (codec_detail::readFloats(j, c, 3, ctx, "[r, g, b]")) v = {c[0], c[1], c[2], 1.0f};
        return;
    }
    float c[4];
    if (codec_detail::readFloats(j, c, 4, ctx, "a colour [r, g, b, a] or \"#rrggbb\"")) v = {c[0], c[1], c[2], c[3]};
}

void FieldCodec<ObjRef>::load(const nlohmann::json& j, ObjRef& v, LoadContext& ctx) {
    if (j.is_null()) return v.reset();
    if (!j.is_string()) return ctx.error("expected the name of a scene object");
    const std::string name = j.get<std::string>();
    if (name.empty()) return v.reset();
    SceneObject* o = ctx.findObject ? ctx.findObject(name) : nullptr;
    if (!o) return ctx.error("no scene object named '" + name + "'");
    v = ObjRef(o);
}

void FieldCodec<TemplateRef>::load(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx) {
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.error("expected the name of a template");
    // The name is kept even when the lookup fails; Engine::place looks a template up by name when
    // prototype is null.
    v.name = j.get<std::string>();
    if (v.name.empty()) return;
    v.prototype = ctx.findTemplate ? ctx.findTemplate(v.name) : nullptr;
    if (!v.prototype) ctx.error("no template named '" + v.name + "'");
}
}  // namespace engine
