#pragma once
#include <cstdint>

namespace engine {
using TypeId = std::uint32_t;
TypeId nextTypeId();

// A small dense number per C++ type, for the type index.
template <class T>
TypeId typeId() {
    static const TypeId id = nextTypeId();
    return id;
}
}  // namespace engine
