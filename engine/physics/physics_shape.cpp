/*
 * Turns the sizes of the shape components into Bullet shapes and keeps the physics world in step
 * with them. Setters store the new value first and then notify the world, which matters only while
 * link_ is set; before that the value simply waits in its field. Size, centre and trigger changes
 * have the shape made again, while a layer change only moves it.
 */
#include "engine/physics/physics_shape.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/physics/physics_links.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {
constexpr float kThinnest = 0.001f;  // half extent below which Bullet's margins misbehave
constexpr float kMargin = 0.04f;

// Takes half extents. The margin is at most half the thinnest one, as Bullet takes it off the
// box's inner extents: a half extent of 0.05 gives 0.025 instead of 0.04.
std::unique_ptr<btCollisionShape> box(Vec3 half) {
    half = glm::max(half, Vec3(kThinnest));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    shape->setMargin(std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return shape;
}
}  // namespace

PhysicsShape::PhysicsShape() = default;
// link_ is left null, so the copy is not in the world until its own activation adds it.
PhysicsShape::PhysicsShape(const PhysicsShape& other)
    : Component(other), center_(other.center_), trigger_(other.trigger_), layer_(other.layer_) {}
PhysicsShape::~PhysicsShape() = default;

void PhysicsShape::onActivationChanged(bool activeAndEnabled) {
    PhysicsWorld* world = physicsWorld(engine());
    if (!world) return;
    if (activeAndEnabled)
        world->addShape(*this);
    else
        world->removeShape(*this);
}

void PhysicsShape::onDetach() {
    if (!link_) return;
    if (PhysicsWorld* world = physicsWorld(engine())) world->removeShape(*this);
}

void PhysicsShape::shapeChanged() {
    if (!link_) return;
    if (PhysicsWorld* world = physicsWorld(engine())) world->remakeShape(*this);
}

void PhysicsShape::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

// An equal name returns early, so the world is not asked to move the shape for nothing.
void PhysicsShape::setLayer(std::string layer) {
    if (layer == layer_) return;
    layer_ = std::move(layer);
    if (!link_) return;
    if (PhysicsWorld* world = physicsWorld(engine())) world->moveToLayer(*this);
}

void PhysicsShape::setTrigger(bool trigger) {
    trigger_ = trigger;
    shapeChanged();
}

// ---- the shape kinds ----------------------------------------------------------------------

void BoxShape::describe(TypeBuilder<BoxShape>& t) {
    describeShape(t);
    t.field("size", &BoxShape::size_);
}

void BoxShape::setSize(const Vec3& size) {
    size_ = size;
    shapeChanged();
}

// The absolute value keeps mirrored objects solid: size 2 at scale -3 gives a half extent of 3.
std::unique_ptr<btCollisionShape> BoxShape::makeShape(const Vec3& scale) const {
    return box(glm::abs(size_ * scale) * 0.5f);
}

void SphereShape::describe(TypeBuilder<SphereShape>& t) {
    describeShape(t);
    t.field("radius", &SphereShape::radius_);
}

void SphereShape::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

// A Bullet sphere cannot be squashed, so the largest scale counts: radius 0.5 at scale (1, 2, 3)
// gives 1.5.
std::unique_ptr<btCollisionShape> SphereShape::makeShape(const Vec3& scale) const {
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(kThinnest, radius_ * s));
}

void CapsuleShape::describe(TypeBuilder<CapsuleShape>& t) {
    describeShape(t);
    t.field("radius", &CapsuleShape::radius_)
        .field("height", &CapsuleShape::height_)
        .field("axis", &CapsuleShape::axis_);
}

void CapsuleShape::setDimensions(float radius, float height, Axis axis) {
    radius_ = radius;
    height_ = height;
    axis_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleShape::makeShape(const Vec3& scale) const {
    // axis_ is also a scene data field, so a number outside the enum is forced into range before
    // it indexes scale.
    const int along = std::clamp(static_cast<int>(axis_), 0, 2);
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float radius = std::max(kThinnest, radius_ * across);
    // Bullet's capsule height leaves out the round ends: radius 0.5 and height 2 give 1. A height
    // below the diameter gives 0, a sphere.
    const float straight = std::max(0.0f, height_ * scale[along] - 2 * radius);
    if (along == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
    if (along == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
    return std::make_unique<btCapsuleShape>(radius, straight);
}

void GroundShape::describe(TypeBuilder<GroundShape>& t) {
    describeShape(t);
    t.field("size", &GroundShape::size_).field("depth", &GroundShape::depth_);
}

void GroundShape::setSize(const Vec2& size) {
    size_ = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> GroundShape::makeShape(const Vec3& scale) const {
    // size_.y runs along z, and depth_ ignores the scale.
    return box(Vec3(std::abs(size_.x * scale.x), depth_, std::abs(size_.y * scale.z)) * 0.5f);
}

Vec3 GroundShape::shapeOffset(const Vec3& scale) const {
    // Lowers the slab by half its depth, so that its top face, not its middle, lies at the centre.
    return center() * scale - Vec3(0, depth_ * 0.5f, 0);
}
}  // namespace engine
