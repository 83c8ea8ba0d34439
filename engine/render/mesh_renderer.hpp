#pragma once
// Draws its object with a mesh (a primitive such as "box") and a material. A colour set on the
// renderer itself (flags, sides) changes this object only; a change of the shared material
// changes every renderer that uses it.
#include <cstdint>

#include "engine/core/registry.hpp"
#include "engine/render/material.hpp"

namespace engine {
class RenderSystem;

class MeshRenderer : public Component {
  public:
    static void describe(TypeBuilder<MeshRenderer>& t);

    MeshRenderer() = default;
    // A copy has the same settings and joins the drawing when its copy goes live.
    MeshRenderer(const MeshRenderer& other);

    const MeshRef& mesh() const { return mesh_; }
    void setMesh(MeshRef mesh);
    const MaterialRef& materialName() const { return material_; }
    void setMaterial(MaterialRef material);
    // The shared material; a change to it shows on every renderer that uses it.
    Material& sharedMaterial();

    // The colour this object is drawn with: its own when set, else the shared material's.
    Color color() const;
    void setColor(const Color& color);
    void clearColor();
    bool hasOwnColor() const { return hasOwnColor_; }

    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool on);
    bool receiveShadows() const { return receiveShadows_; }
    void setReceiveShadows(bool on);

    // Active, enabled, with a mesh, and in a draw group.
    bool drawn() const { return group_ != notDrawn; }

    void onAttach() override;
    void onDetach() override;
    void onActivationChanged(bool activeAndEnabled) override;

  private:
    friend class DrawGroups;
    static constexpr std::uint32_t notDrawn = UINT32_MAX;

    void join();
    void leave();
    void rejoin();
    const Material* lookUpMaterial() const;

    MeshRef mesh_;
    MaterialRef material_;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    bool hasOwnColor_ = false;
    Color ownColor_;

    mutable Material* resolved_ = nullptr;  // the shared material, once looked up
    RenderSystem* system_ = nullptr;        // while attached
    std::uint32_t group_ = notDrawn;
    std::uint32_t slot_ = notDrawn;
};
}  // namespace engine
