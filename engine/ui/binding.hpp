#pragma once
// An operation bound in scene data: what a button click or a control's value change calls.
//
//   {"object": "Manager", "operation": "selectUnit", "argument": 3}
//   {"object": "Settings", "component": "Settings", "operation": "SetQuality"}
//
// The operation is looked up by name on the object's components (only on the one of type
// `component` when given). Its argument is the literal when one is given; otherwise the
// control passes its own value (a slider's value, a dropdown's index, an input's text),
// converted to the operation's argument type. Loading checks that the object has the
// operation and that the literal fits it.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.hpp"
#include "engine/core/literal.hpp"
#include "engine/core/object_ref.hpp"

namespace engine::ui {
struct OperationBinding {
    ObjRef object;
    std::string component;
    std::string operation;
    Literal argument;
};

// Calls the bound operation; `value` is what the control passes when no literal is bound.
// Faults (a removed target, a missing operation, an argument that does not fit) are logged.
void invoke(const OperationBinding& binding, const Literal& value = {});
void invokeAll(const std::vector<OperationBinding>& bindings, const Literal& value = {});
}  // namespace engine::ui

namespace engine {
template <>
struct FieldCodec<ui::OperationBinding> {
    static constexpr bool hasRefs = true;
    static void load(const nlohmann::json& j, ui::OperationBinding& v, LoadContext& ctx);
    static void remap(ui::OperationBinding& v, const Remap& r) { FieldCodec<ObjRef>::remap(v.object, r); }
};
}  // namespace engine
