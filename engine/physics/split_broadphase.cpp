#include "engine/physics/split_broadphase.hpp"

#include <cstdlib>

#include "engine/core/log.hpp"

namespace engine {
namespace {
// Pairs found again are no new pairs: the count sets how much of the cache the next sweep checks
// for pairs that no longer overlap.
struct PairLeaves : btDbvt::ICollide {
    PairLeaves(PairCache& pairs, int& newPairs) : pairs_(pairs), newPairs_(newPairs) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        auto* first = static_cast<btBroadphaseProxy*>(a->data);
        auto* second = static_cast<btBroadphaseProxy*>(b->data);
        if (!pairs_.needsBroadphaseCollision(first, second) || pairs_.findPair(first, second)) return;
        if (pairs_.addOverlappingPair(first, second)) ++newPairs_;
    }
    PairCache& pairs_;
    int& newPairs_;
};
}  // namespace

SplitBroadphase::SplitBroadphase(int standAloneGroup) : standAloneGroup_(standAloneGroup) {
    shapes_.m_gid = kShapeIdsFrom;
    // Shapes are only ever paired from here, with bodies; their tree never pairs within itself.
    shapes_.m_deferedcollide = true;
    // A body that moves (an arrow turned along its flight every frame, and moved by each step) is
    // not looked up among the bodies at once, twice a frame: the bodies' tree is walked against
    // itself once per step.
    bodies_.m_deferedcollide = true;
    // A walking unit's leaf that left its bounds goes back in from two levels above its old place,
    // not from the root: it is still near there, and thousands of descents from the root each
    // frame are mostly cache misses. The tree's shape changes, the pairs found do not.
    shapes_.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_lkhd = 2;
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    btDbvtBroadphase& tree = (collisionFilterGroup & standAloneGroup_) ? shapes_ : bodies_;
    // A body numbered into the grid's range would be taken for a grid shape (inGrid) and written as
    // one: after half a billion bodies made in one world, stop with the reason instead.
    if (&tree == &bodies_ && bodies_.m_gid >= kGridIdsFrom - 1) {
        logError("physics: more than {} bodies made in one world; stopping", kGridIdsFrom - 1);
        std::abort();
    }
    return tree.createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask,
                            dispatcher);
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    treeOf(proxy).destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    // Pairs across the trees and with the grid are found at each step (calculateOverlappingPairs).
    if (inGrid(proxy)) return grid_.move(static_cast<ShapeGrid::Proxy*>(proxy), aabbMin, aabbMax);
    treeOf(proxy).setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

btBroadphaseProxy* SplitBroadphase::addToGrid(const btVector3& aabbMin, const btVector3& aabbMax, void* object,
                                              int collisionFilterGroup, int collisionFilterMask) {
    if (gridIds_ == kShapeIdsFrom - 1) gridIds_ = kGridIdsFrom;  // after half a billion shapes
    return grid_.add(aabbMin, aabbMax, object, collisionFilterGroup, collisionFilterMask, ++gridIds_);
}

// A shape never paired (a stuck arrow's volume, filed between its body leaving and itself) has
// no pairs to look for.
void SplitBroadphase::removeFromGrid(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* shape = static_cast<ShapeGrid::Proxy*>(proxy);
    if (shape->paired) {
        pairs_.cleanProxyFromPairs(proxy, dispatcher);
        pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
    grid_.remove(shape);
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    if (inGrid(proxy)) {  // a grid shape's bounds live in its leaf alone
        const btDbvtVolume& bounds = static_cast<ShapeGrid::Proxy*>(proxy)->bounds.volume;
        aabbMin = bounds.Mins();
        aabbMax = bounds.Maxs();
        return;
    }
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void SplitBroadphase::pairBodiesWithShapes() {
    PairLeaves pairLeaves(pairs_, bodies_.m_newpairs);
    for (btDbvt& bodies : bodies_.m_sets)
        for (btDbvt& shapes : shapes_.m_sets)
            if (bodies.m_root && shapes.m_root) bodies.collideTTpersistentStack(bodies.m_root, shapes.m_root, pairLeaves);
}

void SplitBroadphase::pairBodiesWithGrid() {
    if (grid_.empty()) return;
    for (btDbvtProxy* stage : bodies_.m_stageRoots)
        for (btDbvtProxy* body = stage; body; body = body->links[1]) {
            const btDbvtVolume& leaf = body->leaf->volume;
            grid_.overlapping(leaf.Mins(), leaf.Maxs(), [&](ShapeGrid::Proxy* shape) {
                if (!pairs_.needsBroadphaseCollision(body, shape) || pairs_.findPair(body, shape)) return;
                if (!pairs_.addOverlappingPair(body, shape)) return;
                ++bodies_.m_newpairs;
                shape->paired = true;
            });
        }
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    bodies_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    shapes_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    grid_.alongRay(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    bodies_.aabbTest(aabbMin, aabbMax, callback);
    shapes_.aabbTest(aabbMin, aabbMax, callback);
    grid_.inBox(aabbMin, aabbMax, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The shapes' tree keeps its shape as its leaves move; the bodies' tree does the rest (its
    // sweep of the shared cache also drops the pairs across that no longer overlap).
    btDbvt& shapes = shapes_.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    shapes.optimizeIncremental(1 + (shapes.m_leaves * shapes_.m_dupdates) / 100);
    pairBodiesWithShapes();
    grid_.file();
    pairBodiesWithGrid();
    bodies_.m_needcleanup = true;
    bodies_.calculateOverlappingPairs(dispatcher);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    const auto widen = [&](const btVector3& min, const btVector3& max) {
        if (!any) {
            aabbMin = min;
            aabbMax = max;
        }
        aabbMin.setMin(min);
        aabbMax.setMax(max);
        any = true;
    };
    btVector3 min, max;
    for (const btDbvtBroadphase* tree : {&bodies_, &shapes_}) {
        if (tree->m_sets[0].empty() && tree->m_sets[1].empty()) continue;
        tree->getBroadphaseAabb(min, max);
        widen(min, max);
    }
    if (grid_.bounds(min, max)) widen(min, max);
    if (!any) bodies_.getBroadphaseAabb(aabbMin, aabbMax);  // nothing at all: Bullet's own answer
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    bodies_.resetPool(dispatcher);
    shapes_.resetPool(dispatcher);
    if (shapes_.m_gid < kShapeIdsFrom) shapes_.m_gid = kShapeIdsFrom;  // an empty tree starts its ids again
}
}  // namespace engine
