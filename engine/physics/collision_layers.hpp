#pragma once
// Collision layers: every shape belongs to one named layer (the unnamed layer by default), and
// the world keeps which layers meet. Layers kept apart never pair in the broadphase, so no contact,
// push or trigger entry happens between their shapes; ray casts see every layer.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class CollisionLayers : public btOverlapFilterCallback {
  public:
    static constexpr int kMaxLayers = 16;
    // The layer is kept in these bits of a proxy's filter group, above the groups of the world.
    static constexpr int kGroupShift = 8;

    CollisionLayers();

    // The index of the named layer, made on first use; 0 for the unnamed layer and for names past
    // the sixteenth (with a warning).
    int index(std::string_view name);
    // The index of a layer already named, else -1.
    int find(std::string_view name) const;
    // Whether the matrix changed.
    bool setMeet(int a, int b, bool meet);
    bool meet(int a, int b) const { return ((meets_[a] >> b) & 1u) != 0; }
    // Every layer meets every layer again.
    bool meetAll();

    static int groupBits(int layer) { return layer << kGroupShift; }
    static int layerOf(const btBroadphaseProxy& proxy) {
        return (proxy.m_collisionFilterGroup >> kGroupShift) & (kMaxLayers - 1);
    }

    // Bullet's own group and mask test, and then the layers'.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

  private:
    std::vector<std::string> names_;
    std::array<std::uint16_t, kMaxLayers> meets_{};
};
}  // namespace engine
