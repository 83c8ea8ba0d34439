#pragma once
// Bullet's broadphase in two trees and a grid: a tree of the bodies, a tree of the large stand-alone
// shapes (ground, castle parts) and a grid of the small ones (the units their path agents move,
// thousands of them in a dense pack, kept out of Bullet's world: shape_grid.hpp). Stand-alone shapes
// never meet each other, so neither the shapes' tree nor the grid is searched for pairs within
// itself: at each step the bodies are paired with the shapes of the tree and of the grid (and among
// themselves as they move). All of them feed one pair cache, so the rest of Bullet sees one
// broadphase.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/pair_cache.hpp"
#include "engine/physics/shape_grid.hpp"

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
    // setAabb for a proxy known to be a stand-alone shape's in the shapes' tree.
    void moveShapeInTree(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
        shapes_.btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    }
    // setAabb for a proxy known to be in the grid.
    void moveInGrid(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax) {
        grid_.move(static_cast<ShapeGrid::Proxy*>(proxy), aabbMin, aabbMax);
    }
    // A small stand-alone shape's handle in the grid, for a collision object outside Bullet's world
    // (fits() says which are small enough); it leaves with its pairs.
    static bool fitsGrid(const btVector3& aabbMin, const btVector3& aabbMax) { return ShapeGrid::fits(aabbMin, aabbMax); }
    btBroadphaseProxy* addToGrid(const btVector3& aabbMin, const btVector3& aabbMax, void* object,
                                 int collisionFilterGroup, int collisionFilterMask);
    void removeFromGrid(btBroadphaseProxy* proxy, btDispatcher* dispatcher);
    static bool inGrid(const btBroadphaseProxy* proxy) {
        return proxy->m_uniqueId >= kGridIdsFrom && proxy->m_uniqueId < kShapeIdsFrom;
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
    // The pair cache tells proxies apart by their ids: the bodies' tree numbers its own from 1, the
    // grid from kGridIdsFrom and the shapes' tree from kShapeIdsFrom, so a body comes first in
    // each of its pairs.
    static constexpr int kGridIdsFrom = 1 << 29;
    static constexpr int kShapeIdsFrom = 1 << 30;
    bool standAlone(const btBroadphaseProxy* proxy) const {
        return (proxy->m_collisionFilterGroup & standAloneGroup_) != 0;
    }
    btDbvtBroadphase& treeOf(const btBroadphaseProxy* proxy) { return standAlone(proxy) ? shapes_ : bodies_; }
    // Pairs the bodies with the shapes their leaves overlap, once per step, by walking down both
    // trees together: far cheaper than looking up every moved unit, or every flying arrow, alone.
    void pairBodiesWithShapes();
    // Pairs each body with the grid's shapes its leaf overlaps.
    void pairBodiesWithGrid();

    int standAloneGroup_;
    PairCache pairs_;
    btDbvtBroadphase bodies_{&pairs_};
    btDbvtBroadphase shapes_{&pairs_};
    ShapeGrid grid_;
    int gridIds_ = kGridIdsFrom;
};
}  // namespace engine
