#pragma once
// What a walk mesh is baked from: boxes marked walkable (their tops become the mesh) and boxes
// marked as obstacles (cut out of it, agent radius included). Both are boxes in the object's
// local space, so they scale and turn with it; a walkable box of zero height is a flat surface.
#include "engine/core/registry.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
class WalkableSurface : public Component {
  public:
    static void describe(TypeBuilder<WalkableSurface>& t);
    Vec3 size{1, 0, 1};
    Vec3 center{0, 0, 0};
};

class WalkObstacle : public Component {
  public:
    static void describe(TypeBuilder<WalkObstacle>& t);
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};
};
}  // namespace engine
