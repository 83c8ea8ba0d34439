#pragma once
// The typed values that travel in remote calls and state streams.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace rooms {
struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

// A rotation as a unit quaternion x, y, z, w.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quat&) const = default;
};

using IntList = std::vector<int32_t>;

// The order of alternatives matches ValueType (tag - 1).
using Value = std::variant<bool, int32_t, float, std::string, IntList, Vec3, Quat>;

enum class ValueType : uint8_t { boolean = 1, int32, float32, string, intList, vec3, quat };

ValueType typeOf(const Value& value);
const char* valueTypeName(ValueType type);
// "an int", "a vector": for error messages.
std::string valueTypeWithArticle(ValueType type);

template <class T>
constexpr ValueType valueTypeOf() {
    if constexpr (std::is_same_v<T, bool>)
        return ValueType::boolean;
    else if constexpr (std::is_same_v<T, int32_t>)
        return ValueType::int32;
    else if constexpr (std::is_same_v<T, float>)
        return ValueType::float32;
    else if constexpr (std::is_same_v<T, std::string>)
        return ValueType::string;
    else if constexpr (std::is_same_v<T, IntList>)
        return ValueType::intList;
    else if constexpr (std::is_same_v<T, Vec3>)
        return ValueType::vec3;
    else {
        static_assert(std::is_same_v<T, Quat>, "not a wire value type");
        return ValueType::quat;
    }
}

// Reading a value as a type it does not have, or past the last value.
class ValueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
}  // namespace rooms
