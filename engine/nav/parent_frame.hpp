#pragma once
// Writes the world positions and turns the crowd gives its agents as local ones, with the inverse
// of the parent's transform worked out once for every agent under the same parent (an army's
// hundreds of units) instead of once per agent and write. The arithmetic is SceneObject's own
// (setPosition, setRotation), so an object ends up exactly where those would put it.
#include <cstdint>

#include "engine/core/math.hpp"

namespace engine {
class SceneObject;

class ParentFrame {
  public:
    void setPosition(SceneObject& object, const Vec3& position);
    void setRotation(SceneObject& object, const Quat& rotation);

  private:
    // Brings the kept inverse up to date for `parent`: another parent, or one that moved since
    // (an agent may carry another), is worked out again.
    void take(const SceneObject& parent);

    const SceneObject* parent_ = nullptr;
    std::uint64_t version_ = 0;
    Mat4 inverseWorld_{1.0f};
    Quat inverseRotation_{1, 0, 0, 0};
};
}  // namespace engine
