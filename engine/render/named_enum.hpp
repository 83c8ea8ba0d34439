/*
 * Matches a JSON string against a table of name and value pairs to set an enum field, and searches
 * the same kind of table the other way to get a value's name.
 */
#pragma once
// Enum fields that scene data writes by name ("spot", "depthOnly") instead of by number.
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "engine/core/load_context.hpp"

namespace engine {
template <class E>
struct EnumName {
    E value;
    const char* name;
};

template <class E>
void loadNamedEnum(const nlohmann::json& j, E& out, const LoadContext& ctx,
                   std::span<const EnumName<E>> names) {
    // A value that is no string, or a name the table lacks, ends in the error below and leaves
    // `out` as it was.
    if (j.is_string())
        for (const auto& n : names)
            if (j.get<std::string>() == n.name) {
                out = n.value;
                return;
            }
    std::string list;
    for (const auto& n : names) list += std::string(list.empty() ? "" : ", ") + "\"" + n.name + "\"";
    ctx.error("expected one of " + list);
}

template <class E>
const char* enumName(E value, std::span<const EnumName<E>> names) {
    for (const auto& n : names)
        if (n.value == value) return n.name;
    return "";
}
}  // namespace engine
