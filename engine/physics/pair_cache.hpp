#pragma once
// Bullet's hashed pair cache, with a proxy's departure made cheaper. Bullet takes a proxy out by
// looking over every pair twice, calling back for each: once to free the pairs' collision
// algorithms, then once more to remove them. A stuck arrow leaves the world that way, among a few
// thousand pairs of flying arrows and units. Here the first look is a plain loop that keeps where
// the proxy's pairs lie, and the removal that follows at once takes them out from there, in the
// order Bullet's own look would: the pairs left, their order and their algorithms' and contact
// manifolds' release are the same.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine {
class PairCache : public btHashedOverlappingPairCache {
  public:
    PairCache();
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override {
        ++changes_;
        return btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    }
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override {
        ++changes_;
        return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    }
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

  private:
    // Where the proxy's pairs lie, in ascending order.
    void findPairsOf(const btBroadphaseProxy* proxy);

    std::vector<int> found_;
    const btBroadphaseProxy* foundFor_ = nullptr;  // whose pairs found_ holds, while no pair changed
    std::uint64_t changes_ = 0;
    std::uint64_t changesWhenFound_ = 0;
};
}  // namespace engine
