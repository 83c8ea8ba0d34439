/*
 * Keeps a renderer in the draw group that fits its mesh, material and two shadow flags. These four
 * settings form the DrawKey, so a setter that changes one stores it and calls rejoin(), which does
 * nothing unless the object is live and active; otherwise onActivationChanged() joins later with
 * the stored values. The material is looked up on first need and kept in resolved_ until
 * setMaterial() names another.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/render/render_system.hpp"

namespace engine {
void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh_)
        .field("material", &MeshRenderer::material_)
        .field("castShadows", &MeshRenderer::castShadows_)
        .field("receiveShadows", &MeshRenderer::receiveShadows_);
}

// Leaves out system_, group_ and slot_: they tell where the original is attached and grouped, and
// copying group_ would make the copy count as drawn.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh_(other.mesh_),
      material_(other.material_),
      castShadows_(other.castShadows_),
      receiveShadows_(other.receiveShadows_),
      hasOwnColor_(other.hasOwnColor_),
      ownColor_(other.ownColor_),
      resolved_(other.resolved_) {}

// Without a render system (a bare test world) there is no material to find.
const Material* MeshRenderer::lookUpMaterial() const {
    if (!resolved_)
        if (RenderSystem* s = engine().system<RenderSystem>())
            resolved_ = &s->materials().get(material_.name);
    return resolved_;
}

void MeshRenderer::setMesh(MeshRef mesh) {
    mesh_ = std::move(mesh);
    rejoin();
}

void MeshRenderer::setMaterial(MaterialRef material) {
    material_ = std::move(material);
    // Must be cleared before rejoin(), or join() would build its key from the old material.
    resolved_ = nullptr;
    rejoin();
}

Material& MeshRenderer::sharedMaterial() {
    if (!resolved_) resolved_ = &renderSystem(engine()).materials().get(material_.name);
    return *resolved_;
}

Color MeshRenderer::color() const {
    if (hasOwnColor_) return ownColor_;
    const Material* m = lookUpMaterial();
    return m ? m->color : Color{};
}

// Needs no rejoin(), as the colour is not part of the DrawKey.
void MeshRenderer::setColor(const Color& color) {
    ownColor_ = color;
    hasOwnColor_ = true;
}

void MeshRenderer::clearColor() {
    hasOwnColor_ = false;
}

void MeshRenderer::setCastShadows(bool on) {
    castShadows_ = on;
    rejoin();
}

void MeshRenderer::setReceiveShadows(bool on) {
    receiveShadows_ = on;
    rejoin();
}

void MeshRenderer::onAttach() {
    system_ = engine().system<RenderSystem>();
}

void MeshRenderer::onDetach() {
    // leave() does nothing once system_ is null, so the pointer is cleared afterwards.
    leave();
    system_ = nullptr;
}

void MeshRenderer::onActivationChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        join();
    else
        leave();
}

void MeshRenderer::join() {
    if (!system_ || mesh_.empty()) return;
    Material& material = sharedMaterial();
    const DrawKey key{.mesh = system_->meshId(mesh_.name),
                      .material = material.id,
                      .castShadows = castShadows_,
                      .receiveShadows = receiveShadows_};
    system_->drawGroups().join(*this, key, material);
}

// Also runs for a renderer that join() passed over, so DrawGroups::leave() has to accept one that
// is in no group.
void MeshRenderer::leave() {
    if (system_) system_->drawGroups().leave(*this);
}

void MeshRenderer::rejoin() {
    if (!live() || !isActiveAndEnabled()) return;
    leave();
    join();
}
}  // namespace engine
