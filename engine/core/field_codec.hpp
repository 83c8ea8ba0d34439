/*
 * Picks, at compile time, the code that reads a field of a given type from JSON and redirects its
 * references after a copy. Lists and records call the codecs of their elements and members, so
 * nested data is handled by recursion, with ctx.field extended on the way down and restored
 * afterwards. Faults are reported to the context instead of thrown here, and reading carries on. A
 * codec with hasRefs true must also offer remap; the others have none, so callers test hasRefs
 * first.
 */
#pragma once
// How each kind of field is read from scene data (JSON) and how references are remapped in a copy.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/asset_ref.hpp"
#include "engine/core/input_state.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
// Declared but not defined, so a field of a type without a codec fails to compile. The second
// parameter exists for the specialisations below that are chosen by a condition, such as being an
// enum or having describe.
template <class T, class = void>
struct FieldCodec;

namespace codec_detail {
bool readFloats(const nlohmann::json& j, float* out, int n, const LoadContext& ctx, const char* what);
}

template <>
struct FieldCodec<bool> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<int>() != 0;
        else ctx.error("expected true or false");
    }
};

template <>
struct FieldCodec<int> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, int& v, LoadContext& ctx) {
        // A number written as 3.0 is rejected here, not rounded or cut, while the float codec
        // accepts both 3 and 3.0.
        if (j.is_number_integer()) v = j.get<int>();
        else ctx.error("expected a whole number");
    }
};

template <>
struct FieldCodec<float> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, float& v, LoadContext& ctx) {
        if (j.is_number()) v = j.get<float>();
        else ctx.error("expected a number");
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else ctx.error("expected a string");
    }
};

template <>
struct FieldCodec<Vec2> {
    static constexpr bool hasRefs = false;
    // Passing the address of x relies on the components lying next to each other in memory as
    // floats; the Vec3 and Vec4 codecs rely on the same.
    static void load(const nlohmann::json& j, Vec2& v, LoadContext& ctx) { codec_detail::readFloats(j, &v.x, 2, ctx, "[x, y]"); }
};
template <>
struct FieldCodec<Vec3> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, Vec3& v, LoadContext& ctx) { codec_detail::readFloats(j, &v.x, 3, ctx, "[x, y, z]"); }
};
template <>
struct FieldCodec<Vec4> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, Vec4& v, LoadContext& ctx) { codec_detail::readFloats(j, &v.x, 4, ctx, "[x, y, z, w]"); }
};

// Rotations: Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, Quat& v, LoadContext& ctx);
};

// Colours: [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, Color& v, LoadContext& ctx);
};

template <>
struct FieldCodec<Key> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, Key& v, LoadContext& ctx) {
        // The string test has to come first, because get<std::string> throws on any other JSON
        // type.
        if (!j.is_string() || !keyFromName(j.get<std::string>(), v)) ctx.error("expected a key name such as \"Escape\"");
    }
};

// Other enums are stored as their int value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E> && !std::is_same_v<E, Key>>> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, E& v, LoadContext& ctx) {
        // The data holds numbers, not enumerator names, so the numbering is part of the file
        // format. Inserting an enumerator ahead of others that have implicit values changes what
        // existing files mean.
        if (j.is_number_integer()) v = static_cast<E>(j.get<int>());
        else ctx.error("expected a whole number (enum value)");
    }
};

template <>
struct FieldCodec<ObjRef> {
    static constexpr bool hasRefs = true;
    static void load(const nlohmann::json& j, ObjRef& v, LoadContext& ctx);
    static void remap(ObjRef& v, const Remap& r) {
        // When the remap has no counterpart for the target, the reference stays as it was, so a
        // copy can go on pointing at an object outside the copied group.
        if (SceneObject* to = r.object(v.get())) v = ObjRef(to);
    }
};

template <class C>
struct FieldCodec<Ref<C>> {
    static constexpr bool hasRefs = true;
    static void load(const nlohmann::json& j, Ref<C>& v, LoadContext& ctx) {
        // The object is resolved by the ObjRef codec into a temporary. Null, an empty name and a
        // failed lookup all leave it empty; v then keeps its value, and a failed lookup has
        // already been reported, so no second fault is added.
        ObjRef o;
        FieldCodec<ObjRef>::load(j, o, ctx);
        if (!o) return;
        C* c = o->get<C>();
        if (!c) ctx.error("object '" + o->name() + "' has no component of the referenced type");
        else v = Ref<C>(c);
    }
    static void remap(Ref<C>& v, const Remap& r) {
        // The cast is unchecked: it depends on the remap giving back a component of the same type
        // as the one it was asked about.
        if (Component* to = r.component(v.stored())) v = Ref<C>(static_cast<C*>(to));
    }
};

template <>
struct FieldCodec<TemplateRef> {
    // False although the field can hold a prototype pointer: a copied object goes on using the
    // same template, so there is nothing to redirect.
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx);
};

template <AssetKind K>
struct FieldCodec<AssetRef<K>> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, AssetRef<K>& v, LoadContext& ctx) {
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.error(std::string("expected the name of a ") + assetKindName(K));
        v.name = j.get<std::string>();
        // An empty name counts as no asset, and without an assetExists callback names are taken
        // unchecked. The name is stored before the check, so it remains in the field beside the
        // fault.
        if (!v.name.empty() && ctx.assetExists && !ctx.assetExists(K, v.name))
            ctx.error(std::string("no ") + assetKindName(K) + " named '" + v.name + "'");
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    // Follows the element type through any nesting: a list of int has no references, a list of
    // lists of ObjRef has.
    static constexpr bool hasRefs = FieldCodec<T>::hasRefs;
    static void load(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) return ctx.error("expected a list");
        // Clearing first makes resize build new elements. Otherwise an element whose load leaves
        // its target alone, such as a null template name, would keep the entry of the previous
        // list.
        v.clear();
        v.resize(j.size());
        // A copy, since the loop overwrites ctx.field: for "speeds" the third element is read
        // under "speeds[2]", and the plain name is put back at the end.
        const std::string field = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::load(j[i], v[i], ctx);
        }
        ctx.field = field;
    }
    static void remap(std::vector<T>& v, const Remap& r) {
        // Must be decided at compile time, because a codec such as that of int has no remap to
        // call.
        if constexpr (hasRefs)
            for (T& e : v) FieldCodec<T>::remap(e, r);
    }
};

// Plain records (a struct with `static void describe(RecordFields<R>&)`) read as JSON objects.
template <class R>
class RecordFields {
public:
    template <class F>
    RecordFields& field(const char* name, F R::*member) {
        // Both lambdas capture the member pointer and hide its type F, which lets members of
        // different types share one list. The name is stored as a bare pointer, so it must outlive
        // the table, as a string literal does.
        entries_.push_back({name, [member](R& r, const nlohmann::json& j, LoadContext& c) {
                                FieldCodec<F>::load(j, r.*member, c);
                            },
                            [member](R& r, const Remap& m) {
                                if constexpr (FieldCodec<F>::hasRefs) FieldCodec<F>::remap(r.*member, m);
                            }});
        return *this;
    }
    struct Entry {
        const char* name;
        std::function<void(R&, const nlohmann::json&, LoadContext&)> load;
        std::function<void(R&, const Remap&)> remap;
    };
    std::vector<Entry> entries_;
};

template <class R>
struct FieldCodec<R, std::void_t<decltype(R::describe(std::declval<RecordFields<R>&>()))>> {
    static constexpr bool hasRefs = true;  // conservatively: a record may hold references
    static const RecordFields<R>& fields() {
        // Built on first use and shared by later loads and remaps of R, so describe runs once per
        // record type.
        static const RecordFields<R> f = [] {
            RecordFields<R> r;
            R::describe(r);
            return r;
        }();
        return f;
    }
    static void load(const nlohmann::json& j, R& v, LoadContext& ctx) {
        if (!j.is_object()) return ctx.error("expected an object");
        const std::string field = ctx.field;
        // The keys in the data drive the loop, so a member the data leaves out keeps the value it
        // had, such as its default initialiser.
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const auto& e : fields().entries_) {
                if (key == e.name) {
                    ctx.field = field + "." + key;
                    e.load(v, value, ctx);
                    known = true;
                }
            }
            // Back to the record's own path, so that an unknown key is reported against the record
            // and the next key does not extend the last one's path.
            ctx.field = field;
            if (!known) ctx.error("unknown record field '" + key + "'");
        }
    }
    static void remap(R& v, const Remap& r) {
        for (const auto& e : fields().entries_) e.remap(v, r);
    }
};
}  // namespace engine
