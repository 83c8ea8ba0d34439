#pragma once
// The registry: every component type by name, with its fields for scene data and the
// operations that scene data (buttons) and remote calls may invoke by name.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/literal.hpp"
#include "engine/core/type_id.hpp"

namespace engine {
struct LoadContext;
class Remap;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<void(Component&, const Remap&)> remap;  // empty when the field holds no references
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::none;
    std::function<void(Component&, const Literal&)> call;
};

struct TypeInfo {
    std::string name;
    TypeId id = 0;
    bool behaviour = false;
    std::uint8_t moments = 0;  // behaviours: ownMoments<T>()
    std::vector<TypeId> ancestors;  // this type first, then each registered base
    std::function<std::unique_ptr<Component>()> make;
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    bool hasReferences = false;

    const FieldInfo* field(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;
};

// Converts a literal to the operation's argument kind; false when it cannot.
bool convertLiteral(const Literal& in, ArgKind kind, Literal& out);

template <class T>
class TypeBuilder;

class Registry {
public:
    template <class T>
    TypeBuilder<T> add(std::string name);
    // Registers a type that describes its own fields and operations:
    // `static void describe(TypeBuilder<T>&)` next to the class.
    template <class T>
    void addDescribed(std::string name);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(TypeId id) const;
    std::vector<const TypeInfo*> all() const;

    // Class-wide fields (one copy per process) go back to their values at process start whenever
    // an engine starts or ends, so a second engine in one process starts clean and no reference
    // outlives the objects it names. A type with `static void resetClassWide()` is hooked in when
    // it is registered; other holders of class-wide fields add their reset here.
    void addClassWideReset(void (*reset)());
    void resetClassWide() const;

private:
    TypeInfo& insert(std::string name, TypeId id);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<TypeId, TypeInfo*> byId_;
    std::vector<void (*)()> classWideResets_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(Registry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    // Inherit the fields, operations and index membership of a registered base type.
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo* b = registry_.find(typeId<B>());
        if (!b) throw std::logic_error("base type registered after " + info_.name);
        info_.fields.insert(info_.fields.begin(), b->fields.begin(), b->fields.end());
        info_.operations.insert(info_.operations.begin(), b->operations.begin(), b->operations.end());
        info_.ancestors.insert(info_.ancestors.end(), b->ancestors.begin(), b->ancestors.end());
        info_.hasReferences = info_.hasReferences || b->hasReferences;
        return *this;
    }

    template <class F, class C>
    TypeBuilder& field(std::string name, F C::*member);

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        return addOp(std::move(name), ArgKind::none, [fn](T& t, const Literal&) { (t.*fn)(); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        return addOp(std::move(name), ArgKind::intArg, [fn](T& t, const Literal& a) { (t.*fn)(std::get<int>(a)); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) {
        return addOp(std::move(name), ArgKind::floatArg,
                     [fn](T& t, const Literal& a) { (t.*fn)(std::get<float>(a)); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        return addOp(std::move(name), ArgKind::stringArg,
                     [fn](T& t, const Literal& a) { (t.*fn)(std::get<std::string>(a)); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
        return addOp(std::move(name), ArgKind::stringArg,
                     [fn](T& t, const Literal& a) { (t.*fn)(std::get<std::string>(a)); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
        return addOp(std::move(name), ArgKind::boolArg, [fn](T& t, const Literal& a) { (t.*fn)(std::get<bool>(a)); });
    }

private:
    template <class Fn>
    TypeBuilder& addOp(std::string name, ArgKind kind, Fn fn) {
        info_.operations.push_back(
            {std::move(name), kind, [fn](Component& c, const Literal& a) { fn(static_cast<T&>(c), a); }});
        return *this;
    }
    Registry& registry_;
    TypeInfo& info_;
};

template <class T>
void Registry::addDescribed(std::string name) {
    TypeBuilder<T> builder = add<T>(std::move(name));
    T::describe(builder);
}

template <class T>
TypeBuilder<T> Registry::add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(std::is_copy_constructible_v<T>, "components are copied when templates are placed");
    TypeInfo& info = insert(std::move(name), typeId<T>());
    info.behaviour = std::is_base_of_v<Behaviour, T>;
    if constexpr (std::is_base_of_v<Behaviour, T>) info.moments = ownMoments<T>();
    if constexpr (requires { T::resetClassWide(); }) addClassWideReset(&T::resetClassWide);
    if constexpr (std::is_default_constructible_v<T>) info.make = [] { return std::make_unique<T>(); };
    info.copy = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
    };
    return TypeBuilder<T>(*this, info);
}
}  // namespace engine

#include "engine/core/field_codec.hpp"

namespace engine {
template <class T>
template <class F, class C>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
        FieldCodec<F>::load(j, static_cast<T&>(c).*member, ctx);
    };
    if constexpr (FieldCodec<F>::hasRefs) {
        f.remap = [member](Component& c, const Remap& r) { FieldCodec<F>::remap(static_cast<T&>(c).*member, r); };
        info_.hasReferences = true;
    }
    info_.fields.push_back(std::move(f));
    return *this;
}
}  // namespace engine
