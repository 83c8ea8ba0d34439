#pragma once
// The one literal argument an operation bound in scene data may take.
#include <string>
#include <variant>

namespace engine {
using Literal = std::variant<std::monostate, int, float, std::string, bool>;

enum class ArgKind { none, intArg, floatArg, stringArg, boolArg };
const char* argKindName(ArgKind kind);
}  // namespace engine
