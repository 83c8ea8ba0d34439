#include "engine/physics/split_broadphase.hpp"

namespace engine {
namespace {
// The pair cache tells proxies apart by their ids: the shapes' tree numbers its own far above
// the bodies' tree.
constexpr int kShapeIdsFrom = 1 << 30;

struct PairWith : btDbvt::ICollide {
    PairWith(btOverlappingPairCache& pairs, btBroadphaseProxy* proxy, int& newPairs)
        : pairs_(pairs), proxy_(proxy), newPairs_(newPairs) {}
    // Pairs found again are no new pairs: the count sets how much of the cache the next sweep
    // checks for pairs that no longer overlap.
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
        if (!pairs_.findPair(proxy_, other) && pairs_.addOverlappingPair(proxy_, other)) ++newPairs_;
    }
    btOverlappingPairCache& pairs_;
    btBroadphaseProxy* proxy_;
    int& newPairs_;
};
}  // namespace

SplitBroadphase::SplitBroadphase(int standAloneGroup) : standAloneGroup_(standAloneGroup) {
    shapes_.m_gid = kShapeIdsFrom;
    // Shapes are only ever paired from here, with bodies; their tree never pairs within itself.
    shapes_.m_deferedcollide = true;
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    btDbvtBroadphase& tree = (collisionFilterGroup & standAloneGroup_) ? shapes_ : bodies_;
    return tree.createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask,
                            dispatcher);
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    treeOf(proxy).destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    // Pairs across the trees are found at each step from the bodies' side (pairBodiesWithShapes).
    treeOf(proxy).setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void SplitBroadphase::pairBodiesWithShapes() {
    PairWith pairWith(pairs_, nullptr, bodies_.m_newpairs);
    for (btDbvtProxy* first : bodies_.m_stageRoots)
        for (btDbvtProxy* body = first; body; body = body->links[1]) {
            if (!(body->m_collisionFilterMask & standAloneGroup_)) continue;
            pairWith.proxy_ = body;
            for (btDbvt& set : shapes_.m_sets) set.collideTV(set.m_root, body->leaf->volume, pairWith);
        }
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    bodies_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    shapes_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    bodies_.aabbTest(aabbMin, aabbMax, callback);
    shapes_.aabbTest(aabbMin, aabbMax, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The shapes' tree keeps its shape as its leaves move; the bodies' tree does the rest (its
    // sweep of the shared cache also drops the pairs across that no longer overlap).
    btDbvt& shapes = shapes_.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    shapes.optimizeIncremental(1 + (shapes.m_leaves * shapes_.m_dupdates) / 100);
    pairBodiesWithShapes();
    bodies_.m_needcleanup = true;
    bodies_.calculateOverlappingPairs(dispatcher);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btVector3 min1, max1, min2, max2;
    bodies_.getBroadphaseAabb(min1, max1);
    shapes_.getBroadphaseAabb(min2, max2);
    const bool noBodies = bodies_.m_sets[0].empty() && bodies_.m_sets[1].empty();
    const bool noShapes = shapes_.m_sets[0].empty() && shapes_.m_sets[1].empty();
    if (noBodies || noShapes) {
        aabbMin = noBodies ? min2 : min1;
        aabbMax = noBodies ? max2 : max1;
        return;
    }
    aabbMin = min1;
    aabbMin.setMin(min2);
    aabbMax = max1;
    aabbMax.setMax(max2);
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    bodies_.resetPool(dispatcher);
    shapes_.resetPool(dispatcher);
    if (shapes_.m_gid < kShapeIdsFrom) shapes_.m_gid = kShapeIdsFrom;  // an empty tree starts its ids again
}
}  // namespace engine
