#pragma once
// Counts heap allocations made by this program, to show which paths allocate.
#include <cstdint>

namespace rooms::bench {
uint64_t allocations();
}  // namespace rooms::bench
