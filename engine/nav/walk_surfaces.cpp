/*
 * Exposes the size and centre of both box components to the type registry under their member
 * names.
 */
#include "engine/nav/walk_surfaces.hpp"

namespace engine {
void WalkableSurface::describe(TypeBuilder<WalkableSurface>& t) {
    t.field("size", &WalkableSurface::size).field("center", &WalkableSurface::center);
}

void WalkObstacle::describe(TypeBuilder<WalkObstacle>& t) {
    t.field("size", &WalkObstacle::size).field("center", &WalkObstacle::center);
}
}  // namespace engine
