/*
 * Maps values to their wire types, and types to the words used in error messages.
 */
#include "rooms/codec/values.hpp"

namespace rooms {
ValueType typeOf(const Value& value) {
    // Holds only while the variant's alternatives stand in ValueType order: float has index 2 and
    // gives 3, float32.
    return static_cast<ValueType>(value.index() + 1);
}

const char* valueTypeName(ValueType type) {
    switch (type) {
        case ValueType::boolean:
            return "bool";
        case ValueType::int32:
            return "int";
        case ValueType::float32:
            return "float";
        case ValueType::string:
            return "string";
        case ValueType::intList:
            return "list of int";
        case ValueType::vec3:
            return "vector";
        case ValueType::quat:
            return "rotation";
    }
    // ValueCursor casts a raw byte to ValueType, so a number outside the enum is possible here.
    return "unknown";
}
std::string valueTypeWithArticle(ValueType type) {
    return std::string(type == ValueType::int32 ? "an " : "a ") + valueTypeName(type);
}
}  // namespace rooms
