#include "game/common/common_types.hpp"

#include "game/common/arrow.hpp"

namespace game {
void registerCommonTypes(engine::Registry& registry) {
    Arrow::describe(registry);
}
}  // namespace game
