/*
 * Resolves a binding to a component's operation and calls it with a converted argument. Loading
 * and invoking share findOperation and convertLiteral, so a binding is checked by the rules it
 * later runs under. Loading reports to the LoadContext, invoking to the log. An argument holding
 * monostate means that none is bound and the control's value is used.
 */
#include "engine/ui/binding.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene_object.hpp"

namespace engine::ui {
namespace {
// The component of `object` that offers the operation (of type `typeName` when given).
std::pair<Component*, const OperationInfo*> findOperation(const SceneObject& object,
                                                          const std::string& typeName,
                                                          const std::string& operation) {
    // The first match in component order wins, so a type name is needed to reach a later component
    // with an operation of the same name. The returned pointers are borrowed from the object.
    for (const auto& c : object.components()) {
        if (c->removed() || (!typeName.empty() && c->typeInfo().name != typeName)) continue;
        if (const OperationInfo* op = c->typeInfo().operation(operation)) return {c.get(), op};
    }
    return {nullptr, nullptr};
}

bool readLiteral(const nlohmann::json& j, Literal& out) {
    // An explicit null therefore counts as no argument. Integers are tested ahead of is_number,
    // which is true for them too: 3 becomes an int, 3.5 a float.
    if (j.is_null())
        out = std::monostate{};
    else if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<int>();
    else if (j.is_number())
        out = j.get<float>();
    else if (j.is_string())
        out = j.get<std::string>();
    else
        return false;
    return true;
}

std::string describe(const OperationBinding& b) {
    return (b.object ? b.object->name() : std::string("(removed object)")) + "." + b.operation;
}
}  // namespace

void invoke(const OperationBinding& binding, const Literal& value) {
    SceneObject* target = binding.object.get();
    if (!target) return logWarn("the target of the binding to '{}' was removed", binding.operation);
    auto [component, op] = findOperation(*target, binding.component, binding.operation);
    if (!op) return logError("'{}' has no operation '{}'", target->name(), binding.operation);
    Literal argument;
    // A bound literal beats the control's value: with 3 bound, a slider at 0.5 still passes 3.
    const Literal& given =
        std::holds_alternative<std::monostate>(binding.argument) ? value : binding.argument;
    if (!convertLiteral(given, op->arg, argument))
        return logError("{} takes {}, which the binding does not give", describe(binding),
                        argKindName(op->arg));
    op->call(*component, argument);
}

void invokeAll(const std::vector<OperationBinding>& bindings, const Literal& value) {
    // By index: an operation may change the bindings (a button rebinding itself).
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        // A copy, because the call may change the vector and leave a reference into it dangling.
        // The size is read afresh each round for the same reason.
        const OperationBinding b = bindings[i];
        invoke(b, value);
    }
}
}  // namespace engine::ui

namespace engine {
void FieldCodec<ui::OperationBinding>::load(const nlohmann::json& j, ui::OperationBinding& v,
                                            LoadContext& ctx) {
    if (!j.is_object()) return ctx.error("expected {\"object\", \"operation\", \"argument\"}");
    // Unknown keys are reported without stopping the load, so one pass can show several mistakes.
    for (const auto& [key, value] : j.items())
        if (key != "object" && key != "component" && key != "operation" && key != "argument")
            ctx.error("unknown binding key '" + key + "'");
    if (!j.contains("object") || !j.contains("operation") || !j["operation"].is_string())
        return ctx.error("a binding needs an \"object\" and an \"operation\"");
    FieldCodec<ObjRef>::load(j["object"], v.object, ctx);
    if (j.contains("component")) FieldCodec<std::string>::load(j["component"], v.component, ctx);
    v.operation = j["operation"].get<std::string>();
    if (j.contains("argument") && !ui::readLiteral(j["argument"], v.argument))
        ctx.error("the argument must be a number, a string, true or false");
    // Without an object there is nothing to look the operation up on, so the checks below are
    // skipped.
    if (!v.object) return;
    auto [component, op] = ui::findOperation(*v.object, v.component, v.operation);
    if (!op) return ctx.error("object '" + v.object->name() + "' has no operation '" + v.operation + "'");
    // Used for the check alone: the binding keeps its literal as written, and invoke converts it
    // on each call. With no literal bound, the control's value is not known yet, so its type is
    // first tested in invoke.
    Literal converted;
    if (!std::holds_alternative<std::monostate>(v.argument) &&
        !convertLiteral(v.argument, op->arg, converted))
        ctx.error("operation '" + v.operation + "' takes " + argKindName(op->arg) + ", not this argument");
}
}  // namespace engine
