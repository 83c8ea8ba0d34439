/*
 * Keeps one heap record per component type and hands out pointers to it by name or by id. The name
 * map owns the records and the id map points into them, so insert() fills both together and a
 * record's address stays the same while the maps grow. Class-wide resets are gathered beside them
 * as plain function pointers and run in the order they were added.
 */
#include "engine/core/registry.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace engine {
// Counting starts at 1, while a fresh TypeInfo holds 0. The atomic increment gives two threads
// asking at once different ids.
TypeId nextTypeId() {
    static std::atomic<TypeId> next{1};
    return next++;
}

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::none: return "no argument";
        case ArgKind::intArg: return "int";
        case ArgKind::floatArg: return "float";
        case ArgKind::stringArg: return "string";
        case ArgKind::boolArg: return "bool";
    }
    return "?";
}

// An operation's call unpacks its literal with std::get, which throws on another type, so the kind
// must match exactly. The one widening is int to float: 3 becomes 3.0f for a float operation, but
// 3.0f is refused for an int one. On false, out keeps its old value.
bool convertLiteral(const Literal& in, ArgKind kind, Literal& out) {
    switch (kind) {
        case ArgKind::none: out = std::monostate{}; return true;
        case ArgKind::intArg:
            if (auto* i = std::get_if<int>(&in)) return out = *i, true;
            return false;
        case ArgKind::floatArg:
            if (auto* f = std::get_if<float>(&in)) return out = *f, true;
            if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
            return false;
        case ArgKind::stringArg:
            if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
            return false;
        case ArgKind::boolArg:
            if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
            return false;
    }
    return false;
}

// The first match wins, and TypeBuilder::base() puts inherited fields in front.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    // The last registered wins, so a derived type can replace its base's operation.
    for (auto it = operations.rbegin(); it != operations.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

TypeInfo& Registry::insert(std::string name, TypeId id) {
    // Checked before either map is touched, so a refused name leaves the registry as it was.
    if (byName_.count(name)) throw std::logic_error("component type registered twice: " + name);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->id = id;
    info->ancestors.push_back(id);
    // Taken before info is moved into the map; the move hands over the pointer and leaves the
    // record where it is.
    TypeInfo& ref = *info;
    byId_[id] = &ref;
    byName_.emplace(std::move(name), std::move(info));
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(TypeId id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void Registry::addClassWideReset(void (*reset)()) {
    // A derived type that inherits its base's static reset passes the same pointer again; it must
    // run only once.
    if (std::find(classWideResets_.begin(), classWideResets_.end(), reset) == classWideResets_.end())
        classWideResets_.push_back(reset);
}

void Registry::resetClassWide() const {
    for (auto reset : classWideResets_) reset();
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    // The hash map has no dependable order, so sorting by name makes the result repeatable.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}
}  // namespace engine
