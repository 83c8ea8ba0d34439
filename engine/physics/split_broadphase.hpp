#pragma once
// Bullet's broadphase in two trees: one of the bodies, and one of the stand-alone shapes (ground,
// castle parts, and the units their path agents move, hundreds of them in a dense pack). Stand-alone
// shapes never meet each other, so their tree is never searched for pairs within itself: a unit
// that moves only has its leaf moved, and at each step every body is looked up among the shapes
// (and among the bodies as it moves). Both trees feed one pair cache, so the rest of Bullet sees
// one broadphase.
#include <btBulletDynamicsCommon.h>

namespace engine {
class SplitBroadphase : public btBroadphaseInterface {
  public:
    // Proxies whose filter group has a bit of `standAloneGroup` go into the shapes' tree.
    explicit SplitBroadphase(int standAloneGroup);
    SplitBroadphase(const SplitBroadphase&) = delete;
    SplitBroadphase& operator=(const SplitBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    // setAabb for a proxy known to be a stand-alone shape's.
    void moveShape(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                   btDispatcher* dispatcher) {
        shapes_.btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    }
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

  private:
    bool standAlone(const btBroadphaseProxy* proxy) const {
        return (proxy->m_collisionFilterGroup & standAloneGroup_) != 0;
    }
    btDbvtBroadphase& treeOf(const btBroadphaseProxy* proxy) { return standAlone(proxy) ? shapes_ : bodies_; }
    // Pairs the bodies with the shapes their leaves overlap, once per step, by walking down both
    // trees together: far cheaper than looking up every moved unit, or every flying arrow, alone.
    void pairBodiesWithShapes();

    int standAloneGroup_;
    btHashedOverlappingPairCache pairs_;
    btDbvtBroadphase bodies_{&pairs_};
    btDbvtBroadphase shapes_{&pairs_};
};
}  // namespace engine
