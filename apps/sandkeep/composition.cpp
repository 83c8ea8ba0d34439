#include "apps/sandkeep/composition.hpp"

namespace sandkeep {
std::unique_ptr<engine::Registry> makeRegistry() {
    auto registry = std::make_unique<engine::Registry>();
    return registry;
}

void installServices(engine::Engine& /*engine*/) {}
}  // namespace sandkeep
