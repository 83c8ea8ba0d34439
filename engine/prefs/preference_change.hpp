#pragma once
// One change of the preferences store: a typed value set under a key, a key deleted, or every key
// erased. The store queues them; the file applies them in order.
#include <string>
#include <variant>

namespace engine {
struct PreferenceChange {
    enum class Kind { set, remove, eraseAll };
    using Value = std::variant<int, float, std::string>;

    Kind kind = Kind::set;
    std::string key;  // empty for eraseAll
    Value value;      // for set

    static PreferenceChange set(std::string key, Value value) {
        return {Kind::set, std::move(key), std::move(value)};
    }
    static PreferenceChange remove(std::string key) { return {Kind::remove, std::move(key), 0}; }
    static PreferenceChange eraseAll() { return {Kind::eraseAll, {}, 0}; }
};
}  // namespace engine
