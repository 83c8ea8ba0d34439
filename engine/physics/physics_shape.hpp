#pragma once
// Physics shapes: what ray casts hit, what trigger volumes are made of and what rigid bodies collide
// with. A shape on an object without a rigid body follows its object's transform every frame; the
// first shape on an object with a rigid body is that body's shape.
#include <memory>
#include <string>

#include "engine/core/registry.hpp"
#include "engine/core/scene_object.hpp"

class btCollisionShape;

namespace engine {
struct ShapeLink;

class PhysicsShape : public Component {
  public:
    ~PhysicsShape() override;

    // The shape's centre in the object's local space.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    // A trigger volume reports entries and never pushes anything.
    bool trigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // The collision layer it belongs to (the unnamed one by default): shapes of layers the world
    // keeps apart never touch or enter each other.
    const std::string& layer() const { return layer_; }
    void setLayer(std::string layer);

    // The Bullet shape for an object of world scale `scale`.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
    // Where the Bullet shape's origin sits, in world units along the object's own axes.
    virtual Vec3 shapeOffset(const Vec3& scale) const { return center_ * scale; }

    void onActivationChanged(bool activeAndEnabled) override;
    void onDetach() override;

  protected:
    PhysicsShape();
    PhysicsShape(const PhysicsShape& other);
    // Scene data fields every shape shares.
    template <class T>
    static void describeShape(TypeBuilder<T>& t) {
        t.field("center", &PhysicsShape::center_)
            .field("trigger", &PhysicsShape::trigger_)
            .field("layer", &PhysicsShape::layer_);
    }
    // Called after a size field changed: the world makes the shape again.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    Vec3 center_{0, 0, 0};
    bool trigger_ = false;
    std::string layer_;
    std::unique_ptr<ShapeLink> link_;  // set while the shape is in the physics world
};

class BoxShape : public PhysicsShape {
  public:
    static void describe(TypeBuilder<BoxShape>& t);
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

  private:
    Vec3 size_{1, 1, 1};
};

class SphereShape : public PhysicsShape {
  public:
    static void describe(TypeBuilder<SphereShape>& t);
    float radius() const { return radius_; }
    void setRadius(float radius);
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

  private:
    float radius_ = 0.5f;
};

// A capsule standing along one of the object's axes; `height` counts the two round ends.
class CapsuleShape : public PhysicsShape {
  public:
    enum Axis { x = 0, y = 1, z = 2 };
    static void describe(TypeBuilder<CapsuleShape>& t);
    float radius() const { return radius_; }
    float height() const { return height_; }
    Axis axis() const { return axis_; }
    void setDimensions(float radius, float height, Axis axis);
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis axis_ = y;
};

// Static ground: a slab whose top face lies at the centre, `size` wide along x and z (times the
// object's scale) and `depth` world units thick, so flattened ground objects still have a solid slab.
class GroundShape : public PhysicsShape {
  public:
    static void describe(TypeBuilder<GroundShape>& t);
    const Vec2& size() const { return size_; }
    void setSize(const Vec2& size);
    float depth() const { return depth_; }
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec3 shapeOffset(const Vec3& scale) const override;

  private:
    Vec2 size_{1, 1};
    float depth_ = 1.0f;
};
}  // namespace engine
