// Ray casts. An unlimited ray is first cut to the bounds of everything in the world, so that the
// hit point keeps its precision however far the ray could reach.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/bullet_scene.hpp"
#include "engine/physics/physics_links.hpp"
#include "engine/physics/physics_shape.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
using physics_detail::toBt;
using physics_detail::toVec;

namespace {
bool wanted(const btBroadphaseProxy* proxy, RayTriggers triggers) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o->getUserPointer()) return false;  // a body without a shape
    return triggers == RayTriggers::hit ||
           !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

class NearestHit : public btCollisionWorld::ClosestRayResultCallback {
  public:
    NearestHit(const btVector3& from, const btVector3& to, RayTriggers triggers)
        : ClosestRayResultCallback(from, to), triggers_(triggers) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact to 1e-4 on boxes
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, triggers_); }

  private:
    RayTriggers triggers_;
};

class EveryHit : public btCollisionWorld::RayResultCallback {
  public:
    EveryHit(const Vec3& from, const Vec3& direction, float start, float length, RayTriggers triggers,
             std::vector<RayHit>& hits)
        : from_(from),
          direction_(direction),
          start_(start),
          length_(length),
          triggers_(triggers),
          hits_(hits) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, triggers_); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject& o = *r.m_collisionObject;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : o.getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto* shape = static_cast<PhysicsShape*>(o.getUserPointer());
        const float along = r.m_hitFraction * length_;
        hits_.push_back({&shape->object(), shape, from_ + direction_ * along, glm::normalize(toVec(normal)),
                         start_ + along});
        m_collisionObject = &o;
        return m_closestHitFraction;  // keep looking along the whole ray
    }

  private:
    Vec3 from_, direction_;
    float start_, length_;
    RayTriggers triggers_;
    std::vector<RayHit>& hits_;
};

// Passes each shape the broadphase finds along the ray to Bullet's test of that shape, as the
// world's own ray test does, and shortens the ray to the nearest hit so far: the broadphase then
// looks no farther (the grid of small shapes stops its walk there). A callback keeping every hit
// leaves its nearest fraction at 1, and the ray whole.
class RayWalk : public btBroadphaseRayCallback {
  public:
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : result_(result) {
        from_.setIdentity();
        from_.setOrigin(from);
        to_.setIdentity();
        to_.setOrigin(to);
        const btVector3 direction = (to - from).normalized();
        for (int a = 0; a < 3; ++a) {
            m_rayDirectionInverse[a] = direction[a] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[a];
            m_signs[a] = m_rayDirectionInverse[a] < 0;
        }
        length_ = direction.dot(to - from);
        m_lambda_max = length_;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0) return false;  // nothing can be nearer
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        btCollisionWorld::rayTestSingle(from_, to_, object, object->getCollisionShape(), object->getWorldTransform(),
                                        result_);
        // A little beyond, against the hit's rounding: a shape beginning there cannot be nearer.
        m_lambda_max = std::min(m_lambda_max, result_.m_closestHitFraction * length_ + btScalar(1e-3));
        return true;
    }

  private:
    btTransform from_, to_;
    btScalar length_;
    btCollisionWorld::RayResultCallback& result_;
};

// The part [enter, leave] of the ray inside the box, or false when it misses it.
bool slab(const Vec3& origin, const Vec3& direction, const Vec3& low, const Vec3& high, float& enter,
          float& leave) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
            continue;
        }
        const float inv = 1.0f / direction[axis];
        float t0 = (low[axis] - origin[axis]) * inv, t1 = (high[axis] - origin[axis]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}
}  // namespace

bool PhysicsWorld::clipToScene(const Ray& ray, float maxDistance, Vec3& from, Vec3& to, float& start) const {
    const float length = glm::length(ray.direction);
    if (shapes_.empty() || !(length > 1e-12f) || !(maxDistance > 0)) return false;
    const Vec3 direction = ray.direction / length;
    btVector3 low, high;
    bullet_->broadphase.getBroadphaseAabb(low, high);
    float enter = 0, leave = maxDistance;
    if (!slab(ray.origin, direction, toVec(low) - Vec3(1), toVec(high) + Vec3(1), enter, leave)) return false;
    start = enter;
    from = ray.origin + direction * enter;
    to = ray.origin + direction * leave;
    return true;
}

std::optional<RayHit> PhysicsWorld::castRay(const Ray& ray, float maxDistance, RayTriggers triggers) const {
    Vec3 from, to;
    float start = 0;
    if (!clipToScene(ray, maxDistance, from, to, start)) return std::nullopt;
    NearestHit nearest(toBt(from), toBt(to), triggers);
    RayWalk walk(nearest.m_rayFromWorld, nearest.m_rayToWorld, nearest);
    bullet_->broadphase.rayTest(nearest.m_rayFromWorld, nearest.m_rayToWorld, walk);
    if (!nearest.hasHit()) return std::nullopt;
    auto* shape = static_cast<PhysicsShape*>(nearest.m_collisionObject->getUserPointer());
    const float along = nearest.m_closestHitFraction * glm::length(to - from);
    const Vec3 direction = glm::normalize(ray.direction);
    return RayHit{&shape->object(), shape, from + direction * along,
                  glm::normalize(toVec(nearest.m_hitNormalWorld)), start + along};
}

std::optional<RayHit> PhysicsWorld::castRayDown(const Vec3& from, float length, RayTriggers triggers) const {
    return castRay(Ray{from, Vec3(0, -1, 0)}, length, triggers);
}

void PhysicsWorld::castRayAll(const Ray& ray, float maxDistance, std::vector<RayHit>& hits,
                              RayTriggers triggers) const {
    hits.clear();
    Vec3 from, to;
    float start = 0;
    if (!clipToScene(ray, maxDistance, from, to, start)) return;
    EveryHit every(from, glm::normalize(ray.direction), start, glm::length(to - from), triggers, hits);
    RayWalk walk(toBt(from), toBt(to), every);
    bullet_->broadphase.rayTest(toBt(from), toBt(to), walk);
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}
}  // namespace engine
