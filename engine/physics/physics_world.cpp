#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/bullet_scene.hpp"
#include "engine/physics/physics_links.hpp"
#include "engine/physics/physics_shape.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/trigger_pairs.hpp"

namespace engine {
using physics_detail::toBt;
using physics_detail::toQuat;
using physics_detail::toVec;

namespace {
constexpr float kMinMass = 1e-4f;

template <class T>
void joinList(std::vector<T*>& list, T* item, std::uint32_t& slot) {
    slot = static_cast<std::uint32_t>(list.size());
    list.push_back(item);
}

template <class T, class SlotOf>
void leaveList(std::vector<T*>& list, std::uint32_t slot, SlotOf slotOf) {
    T* last = list.back();
    list[slot] = last;
    slotOf(*last) = slot;
    list.pop_back();
}

btTransform poseOf(const SceneObject& object, const Vec3& offset) {
    const Quat rotation = object.rotation();
    return btTransform(toBt(rotation), toBt(object.position() + rotation * offset));
}

// An object placed this frame has its first activation after the physics phase; it hears of the
// volumes it touches at the first step after that, so that its behaviours are set up when they do.
bool readyForEntries(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->typeInfo().behaviour && c->isActiveAndEnabled() &&
            !static_cast<const Behaviour&>(*c).started())
            return false;
    return true;
}

int groupOf(int kind, const ShapeLink& link) {
    return kind | CollisionLayers::groupBits(link.layer);
}

bool sameScale(const Vec3& a, const Vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f)));
}

// Capsules and boxes are bounded by Bullet as half extents (margin included) turned with their
// object and made axis-aligned again; kept here, a moved unit is bounded without its shape.
void boxBoundsOf(const btCollisionShape& shape, float (&halfExtents)[3], bool& known) {
    btVector3 extents;
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const btScalar radius = capsule.getRadius();
        extents = btVector3(radius, radius, radius);
        extents[capsule.getUpAxis()] = radius + capsule.getHalfHeight();
    } else if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(shape);
        const btScalar margin = box.getMargin();
        extents = box.getHalfExtentsWithoutMargin() + btVector3(margin, margin, margin);
    } else {
        known = false;
        return;
    }
    for (int i = 0; i < 3; ++i) halfExtents[i] = extents[i];
    known = true;
}

// Which followers' memory to ask for ahead of their turn: thousands of units lie apart in memory.
constexpr std::size_t kObjectsAhead = 8, kBulletAhead = 4;

// Where a collision object counts its changes: setting its transform reads and writes that count,
// on a line of its own past the transform's two.
struct ChangeCount : btCollisionObject {
    static const int* of(const btCollisionObject& object) { return &(object.*(&ChangeCount::m_updateRevision)); }
};
}  // namespace

PhysicsWorld* physicsWorld(const Engine& engine) {
    return engine.system<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(float stepsPerSecond)
    : bullet_(std::make_unique<Bullet>()), triggers_(std::make_unique<TriggerPairs>()) {
    setStepsPerSecond(stepsPerSecond);
    bullet_->world.setGravity(btVector3(0, -9.81f, 0));
    // Shapes without bodies get their bounds updated when they move, not every step.
    bullet_->world.setForceUpdateAllAabbs(false);
    shapes_.reserve(1024);
    bodies_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive nothing here: the engine removes every object before its services go.
    for (PhysicsShape* s : shapes_) s->link_.reset();
    for (RigidBody* b : bodies_) b->link_.reset();
}

void PhysicsWorld::setStepsPerSecond(float stepsPerSecond) {
    step_ = stepsPerSecond > 0 ? 1.0 / stepsPerSecond : 0.02;
}

Vec3 PhysicsWorld::gravity() const {
    return toVec(bullet_->world.getGravity());
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
    bullet_->world.setGravity(toBt(gravity));  // bodies that do not use gravity are flagged to keep none
}

// ---- shapes -------------------------------------------------------------------------------

void PhysicsWorld::buildShape(PhysicsShape& s) {
    ShapeLink& link = *s.link_;
    const Vec3 scale = s.object().lossyScale();
    link.shape = s.makeShape(scale);
    link.builtScale = scale;
    link.offset = s.shapeOffset(scale);
    link.layer = bullet_->layers.index(s.layer());
}

void PhysicsWorld::addShape(PhysicsShape& s) {
    if (s.link_) return;
    s.link_ = std::make_unique<ShapeLink>();
    s.link_->id = ++nextShapeId_;
    joinList(shapes_, &s, s.link_->slot);
    buildShape(s);
    if (auto* body = s.object().get<RigidBody>(); body && body->link_ && !body->link_->shape) {
        s.link_->body = body;
        body->link_->shape = &s;
        remakeBody(*body);
    } else {
        standAlone(s);
    }
}

void PhysicsWorld::removeShape(PhysicsShape& s) {
    if (!s.link_) return;
    if (RigidBody* body = s.link_->body) {
        body->link_->shape = nullptr;
        remakeBody(*body);
    }
    dropStandAlone(s);
    leaveList(shapes_, s.link_->slot, [](PhysicsShape& o) -> std::uint32_t& { return o.link_->slot; });
    s.link_.reset();
}

void PhysicsWorld::remakeShape(PhysicsShape& s) {
    if (!s.link_) return;
    dropStandAlone(s);
    const auto old = std::move(s.link_->shape);  // a body may still hold it until it is made again
    buildShape(s);
    if (s.link_->body)
        remakeBody(*s.link_->body);
    else
        standAlone(s);
}

void PhysicsWorld::standAlone(PhysicsShape& s) {
    ShapeLink& link = *s.link_;
    link.body = nullptr;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(link.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Asleep, as Bullet keeps its static bodies: a step then leaves its bounds alone, which are
    // updated only when its object moves (followObject). Bodies still meet it.
    object->setActivationState(ISLAND_SLEEPING);
    object->setUserPointer(&s);
    object->setUserIndex(static_cast<int>(link.id));
    object->setWorldTransform(poseOf(s.object(), link.offset));
    file(*object, link);
    link.followSlot = static_cast<std::uint32_t>(followers_.size());
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    Follower f{&s.object(), &s, object.get(), proxy, s.object().transformVersion(), link.offset,
               link.builtScale, {0, 0, 0}, false, SplitBroadphase::inGrid(proxy)};
    boxBoundsOf(*link.shape, f.halfExtents, f.boxBounds);
    link.standAlone = std::move(object);
    followers_.push_back(f);
}

// A small shape goes into the broadphase's grid, outside Bullet's world, whose steps then never
// visit it; a large one into Bullet's world and the shapes' tree. Both with the margin for
// contacts, as Bullet bounds a shape after a move.
void PhysicsWorld::file(btCollisionObject& object, const ShapeLink& link) {
    const int group = groupOf(kStandAloneGroup, link);
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
    if (SplitBroadphase::fitsGrid(min, max)) {
        object.setBroadphaseHandle(bullet_->broadphase.addToGrid(min, max, &object, group, kBodyGroup));
        return;
    }
    bullet_->world.addCollisionObject(&object, group, kBodyGroup);
    bullet_->world.updateSingleAabb(&object);
}

void PhysicsWorld::unfile(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy || !SplitBroadphase::inGrid(proxy)) return bullet_->world.removeCollisionObject(&object);
    bullet_->broadphase.removeFromGrid(proxy, &bullet_->dispatcher);
    object.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::dropStandAlone(PhysicsShape& s) {
    ShapeLink& link = *s.link_;
    if (!link.standAlone) return;
    unfile(*link.standAlone);
    link.standAlone.reset();
    const Follower last = followers_.back();
    followers_[link.followSlot] = last;
    last.shape->link_->followSlot = link.followSlot;
    followers_.pop_back();
    link.followSlot = UINT32_MAX;
}

void PhysicsWorld::moveToLayer(PhysicsShape& s) {
    ShapeLink& link = *s.link_;
    const int layer = bullet_->layers.index(s.layer());
    if (layer == link.layer) return;
    link.layer = layer;
    refile(s);
}

void PhysicsWorld::refile(PhysicsShape& s) {
    ShapeLink& link = *s.link_;
    if (link.body) {
        btRigidBody& body = *link.body->link_->body;
        bullet_->world.removeRigidBody(&body);
        bullet_->world.addRigidBody(&body, groupOf(kBodyGroup, link), kStandAloneGroup | kBodyGroup);
    } else if (link.standAlone) {
        unfile(*link.standAlone);
        file(*link.standAlone, link);
        Follower& f = followers_[link.followSlot];
        f.proxy = link.standAlone->getBroadphaseHandle();
        f.inGrid = SplitBroadphase::inGrid(f.proxy);
    }
}

void PhysicsWorld::setLayersMeet(std::string_view a, std::string_view b, bool meet) {
    CollisionLayers& layers = bullet_->layers;
    if (layers.setMeet(layers.index(a), layers.index(b), meet)) layersChanged_ = true;
}

bool PhysicsWorld::layersMeet(std::string_view a, std::string_view b) const {
    const CollisionLayers& layers = bullet_->layers;
    const int la = layers.find(a), lb = layers.find(b);
    return la < 0 || lb < 0 || layers.meet(la, lb);
}

// Pairs of layers kept apart now are dropped, and pairs of layers that meet again are found, by
// filing every shape again: rare (scene loads), so it is done the plain way.
void PhysicsWorld::applyLayerChanges() {
    if (!layersChanged_) return;
    layersChanged_ = false;
    for (PhysicsShape* s : shapes_) refile(*s);
}

void PhysicsWorld::followObject(const Follower& f) {
    if (!sameScale(f.object->lossyScale(), f.builtScale)) return remakeShape(*f.shape);
    f.collision->setWorldTransform(poseOf(*f.object, f.offset));
    boundAgain(f);
}

// The bounds Bullet's own update gives a stand-alone shape (its shape's bounds, widened by the
// contact threshold), worked out from the follower's half extents.
void PhysicsWorld::boundAgain(const Follower& f) {
    if (!f.boxBounds) return bullet_->world.updateSingleAabb(f.collision);
    const btTransform& pose = f.collision->getWorldTransform();
    const btMatrix3x3 turned = pose.getBasis().absolute();
    const btVector3 halfExtents(f.halfExtents[0], f.halfExtents[1], f.halfExtents[2]);
    const btVector3 extent = halfExtents.dot3(turned[0], turned[1], turned[2]);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 min = pose.getOrigin() - extent, max = pose.getOrigin() + extent;
    min -= threshold;
    max += threshold;
    if (f.inGrid)
        bullet_->broadphase.moveInGrid(f.proxy, min, max);
    else
        bullet_->broadphase.moveShapeInTree(f.proxy, min, max, &bullet_->dispatcher);
}

// ---- bodies -------------------------------------------------------------------------------

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.link_) return;
    b.link_ = std::make_unique<BodyLink>();
    joinList(bodies_, &b, b.link_->slot);
    for (const auto& c : b.object().components()) {
        auto* s = dynamic_cast<PhysicsShape*>(c.get());
        if (!s || !s->link_ || s->link_->body) continue;
        dropStandAlone(*s);
        s->link_->body = &b;
        b.link_->shape = s;
        break;
    }
    remakeBody(b);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (!b.link_) return;
    BodyLink& link = *b.link_;
    if (link.body) {
        b.velocity_ = toVec(link.body->getLinearVelocity());
        bullet_->world.removeRigidBody(link.body.get());
    }
    leaveList(bodies_, link.slot, [](RigidBody& o) -> std::uint32_t& { return o.link_->slot; });
    PhysicsShape* shape = link.shape;
    b.link_.reset();
    if (shape && shape->link_) standAlone(*shape);
}

// A body is made again whenever its shape, mass or kind changes; it keeps its velocities.
void PhysicsWorld::remakeBody(RigidBody& b) {
    BodyLink& link = *b.link_;
    btVector3 linear = toBt(b.velocity_), angular(0, 0, 0);
    if (link.body) {
        linear = link.body->getLinearVelocity();
        angular = link.body->getAngularVelocity();
        bullet_->world.removeRigidBody(link.body.get());
        link.body.reset();
    }
    PhysicsShape* shape = link.shape;
    btCollisionShape* collision = shape ? shape->link_->shape.get() : nullptr;
    if (!collision) {
        if (!link.placeholder) link.placeholder = std::make_unique<btEmptyShape>();
        collision = link.placeholder.get();
    }
    const float mass = b.kinematic_ ? 0.0f : std::max(b.mass_, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && shape) collision->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, collision, inertia);
    info.m_startWorldTransform = poseOf(b.object(), shape ? shape->link_->offset : Vec3(0));
    link.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *link.body;
    int flags = body.getCollisionFlags();
    if (b.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!shape || shape->trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setUserPointer(shape);
    body.setUserIndex(shape ? static_cast<int>(shape->link_->id) : 0);
    if (!b.useGravity_) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.freezeRotation_) body.setAngularFactor(0);
    bullet_->world.addRigidBody(&body, shape ? groupOf(kBodyGroup, *shape->link_) : kBodyGroup,
                                shape ? (kStandAloneGroup | kBodyGroup) : 0);
    if (!b.useGravity_) body.setGravity(btVector3(0, 0, 0));
    if (!b.kinematic_) {
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    }
    link.seenVersion = b.object().transformVersion();
}

void PhysicsWorld::followObject(RigidBody& b, bool teleport) {
    BodyLink& link = *b.link_;
    const std::uint64_t version = b.object().transformVersion();
    if (version == link.seenVersion) return;
    link.seenVersion = version;
    if (PhysicsShape* s = link.shape; s && !sameScale(b.object().lossyScale(), s->link_->builtScale))
        return remakeShape(*s);
    const btTransform pose = poseOf(b.object(), link.shape ? link.shape->link_->offset : Vec3(0));
    link.body->setWorldTransform(pose);
    if (teleport) link.body->setInterpolationWorldTransform(pose);
    bullet_->world.updateSingleAabb(link.body.get());
}

// ---- stepping -----------------------------------------------------------------------------

void PhysicsWorld::syncTransforms() {
    for (std::size_t i = 0; i < followers_.size();) {
        prefetchFollowers(i);
        Follower& f = followers_[i];
        const std::uint64_t version = f.object->transformVersion();
        if (version == f.seenVersion) {
            ++i;
            continue;
        }
        f.seenVersion = version;
        PhysicsShape* shape = f.shape;
        followObject(f);
        // A shape made again for a new scale joined the followers at the end, and the last one took
        // its place here: that one is looked at next.
        if (followers_[i].shape == shape) ++i;
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) followObject(*bodies_[i], !bodies_[i]->kinematic_);
}

// An object's first two lines hold its local transform, version, parent and world matrix; a moved
// one's collision object is written and its handle in the grid (or its leaf in the shapes' tree)
// moved.
void PhysicsWorld::prefetchFollowers(std::size_t i) const {
    if (i + kObjectsAhead < followers_.size()) {
        const auto* object = reinterpret_cast<const char*>(followers_[i + kObjectsAhead].object);
        __builtin_prefetch(object);
        __builtin_prefetch(object + 64);
    }
    if (i + kBulletAhead < followers_.size()) {
        const Follower& f = followers_[i + kBulletAhead];
        if (f.object->transformVersion() == f.seenVersion) return;
        const btTransform& pose = f.collision->getWorldTransform();
        __builtin_prefetch(&pose);
        __builtin_prefetch(reinterpret_cast<const char*>(&pose + 1) - 1);
        __builtin_prefetch(ChangeCount::of(*f.collision));
        if (f.inGrid)
            static_cast<const ShapeGrid::Proxy*>(f.proxy)->fetchAhead();
        else
            __builtin_prefetch(f.proxy);
    }
}

void PhysicsWorld::advance(double gameSeconds) {
    applyLayerChanges();
    syncTransforms();
    accumulated_ += gameSeconds;
    // Frame times that are whole steps in float must step every frame without drifting.
    const double slack = step_ * 1e-6;
    int steps = 0;
    while (accumulated_ >= step_ - slack && steps < maxSteps_) {
        if (steps > 0) syncTransforms();
        stepOnce();
        accumulated_ -= step_;
        if (std::abs(accumulated_) < slack) accumulated_ = 0;
        ++steps;
    }
    if (accumulated_ >= step_) accumulated_ = std::fmod(accumulated_, step_);
}

void PhysicsWorld::stepOnce() {
    applyPendingForces();
    bullet_->world.stepSimulation(static_cast<btScalar>(step_), 0, static_cast<btScalar>(step_));
    ++stepsTaken_;
    writeBackBodies();
    triggers_->update(bullet_->dispatcher, &readyForEntries);
    deliverTriggerEntries();
}

void PhysicsWorld::applyPendingForces() {
    for (RigidBody* b : bodies_) {
        if (b->pendingForce_ == Vec3(0)) continue;
        if (!b->kinematic_) b->link_->body->applyCentralForce(toBt(b->pendingForce_));
        b->pendingForce_ = Vec3(0);
    }
}

void PhysicsWorld::writeBackBodies() {
    for (RigidBody* b : bodies_) {
        if (b->kinematic_) continue;
        BodyLink& link = *b->link_;
        const btTransform& pose = link.body->getWorldTransform();
        const Quat rotation = toQuat(pose.getRotation());
        const Vec3 offset = link.shape ? link.shape->link_->offset : Vec3(0);
        b->object().setPositionAndRotation(toVec(pose.getOrigin()) - rotation * offset, rotation);
        link.seenVersion = b->object().transformVersion();
    }
}

// Both objects of a new pair hear of it: the trigger's behaviours with the other object, and the
// other object's behaviours with the trigger's object. Callbacks may remove or move either.
void PhysicsWorld::deliverTriggerEntries() {
    const auto notify = [](const ObjRef& target, const ObjRef& other) {
        for (std::size_t i = 0; target && other && i < target->components().size(); ++i) {
            Component& c = *target->components()[i];
            if (c.typeInfo().behaviour && c.isActiveAndEnabled())
                static_cast<Behaviour&>(c).onTriggerEnter(*other);
        }
    };
    for (const TriggerPairs::Entry& e : triggers_->entries()) {
        notify(e.first, e.second);
        notify(e.second, e.first);
    }
}

void PhysicsWorld::runPhase(FramePhase phase, Engine& engine) {
    if (phase == FramePhase::physics) advance(engine.time().delta);
}

namespace {
bool isLayerPair(const nlohmann::json& pair) {
    return pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string();
}
}  // namespace

void PhysicsWorld::keepLayersApart(const nlohmann::json& pairs) {
    if (!pairs.is_array() || !std::all_of(pairs.begin(), pairs.end(), isLayerPair)) {
        logWarn("scene settings: physics.layersApart must be a list of pairs of layer names");
        return;
    }
    for (const auto& pair : pairs) setLayersMeet(pair[0].get<std::string>(), pair[1].get<std::string>(), false);
}

void PhysicsWorld::sceneLoaded(Engine& /*engine*/, const nlohmann::json& settings) {
    accumulated_ = 0;
    if (bullet_->layers.meetAll()) layersChanged_ = true;
    const auto it = settings.find("physics");
    if (it == settings.end() || !it->is_object()) return;
    for (const auto& [key, value] : it->items()) {
        if (key == "layersApart") {
            keepLayersApart(value);
        } else if (key == "stepsPerSecond" && value.is_number() && value.get<float>() > 0) {
            setStepsPerSecond(value.get<float>());
        } else if (key == "gravity" && value.is_array() && value.size() == 3 && value[0].is_number() &&
                   value[1].is_number() && value[2].is_number()) {
            setGravity({value[0].get<float>(), value[1].get<float>(), value[2].get<float>()});
        } else {
            logWarn("scene settings: physics.{} is not a setting or has the wrong kind of value", key);
        }
    }
}
}  // namespace engine
