#pragma once
// The 3D scene of one camera: the render module's draw groups as instanced draws, lit by the
// ambient colour, the sun with its shadow cascades, and spot lights.
#include <span>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_system.hpp"
#include "platform/desktop/gl/program.hpp"
#include "platform/desktop/gl/targets.hpp"
#include "platform/desktop/mesh_table.hpp"
#include "platform/desktop/shadow_cascades.hpp"
#include "platform/desktop/texture_cache.hpp"

namespace desktop {
class ScenePass {
  public:
    ScenePass();

    // Once a frame: every group's instances into the stream, plus the members each camera that
    // hides tags still shows. Cameras index the ranges in the order given.
    void prepare(engine::RenderSystem& render, std::span<engine::Camera* const> cameras);
    // The sun's depth into the shadow atlas for this view; count 0 when there are no shadows.
    CascadeSet drawShadows(engine::RenderSystem& render, const engine::CameraView& view,
                           const engine::Light* sun, int cameraIndex, gl::DrawStats& stats);
    // The scene into the bound framebuffer, opaque groups first, small pieces before large ones
    // so that the depth test spares the ground and sky hidden behind units, then blended ones far
    // to near.
    void drawScene(engine::RenderSystem& render, const engine::CameraView& view, const engine::Light* sun,
                   std::span<engine::Light* const> lights, const CascadeSet& cascades, int cameraIndex,
                   TextureCache& textures, gl::DrawStats& stats);

  private:
    struct Range {
        std::size_t first = 0, count = 0;
    };
    const std::vector<Range>& rangesFor(int cameraIndex) const;
    void setLights(engine::RenderSystem& render, const engine::CameraView& view, const engine::Light* sun,
                   std::span<engine::Light* const> lights, const CascadeSet& cascades);
    void setCascades(const CascadeSet& cascades);
    void setSpotLights(std::span<engine::Light* const> lights);
    void drawGroup(engine::RenderSystem& render, const engine::DrawGroup& group, const Range& range,
                   TextureCache& textures, gl::DrawStats& stats);

    gl::Program lit_;         // the sun and the ambient colour
    gl::Program litBySpots_;  // and spot lights, for the frames that have some
    gl::Program* active_ = &lit_;
    gl::Program depth_;
    gl::ShadowAtlas atlas_;
    gl::InstanceStream stream_;
    MeshTable meshes_;
    std::vector<Range> allRanges_;
    std::vector<std::vector<Range>> cameraRanges_;  // empty for cameras that show everything
    float extent(engine::RenderSystem& render, const engine::DrawGroup& group);

    std::vector<std::size_t> opaqueOrder_;
    std::vector<float> opaqueExtent_;
    std::vector<std::size_t> blendedOrder_;
    std::vector<float> blendedDistance_;
};
}  // namespace desktop
