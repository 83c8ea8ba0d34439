/*
 * Draws floats and indices from one shared generator, so a replayed seed also needs the same order
 * of draws.
 */
#include "game/common/random.hpp"

#include <random>

namespace game::random {
namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g{5489u};
    return g;
}
}  // namespace

void seed(std::uint64_t value) {
    generator().seed(value);
}

float range(float low, float high) {
    // Written negated to catch a NaN bound too; range(3, 3) gives 3 without a draw.
    if (!(high > low)) return low;
    return std::uniform_real_distribution<float>(low, high)(generator());
}

int index(int count) {
    if (count <= 0) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(generator());
}
}  // namespace game::random
