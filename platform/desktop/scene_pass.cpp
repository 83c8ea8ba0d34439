/*
 * Draws the gathered groups of mesh instances, first as depth into a shadow atlas and then lit
 * into the bound framebuffer. prepare runs once a frame and puts the instances into one stream;
 * the later steps only pick ranges of it, by group index and camera index. drawShadows overwrites
 * the one atlas, so a camera's drawScene has to follow its own drawShadows before the next
 * camera's turn. drawScene chooses the shader variant, stores it in active_, and the light setters
 * and drawGroup write their uniforms through that pointer.
 */
#include "platform/desktop/scene_pass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "platform/desktop/gl/shaders.hpp"

namespace desktop {
namespace {
using engine::Vec3;

Vec3 rgb(const engine::Color& c, float scale = 1) {
    return Vec3(c.r, c.g, c.b) * scale;
}

// Clip space to the atlas tile's texture coordinates and depth 0..1.
engine::Mat4 tileMatrix(int cascades, int i) {
    int x = 0, y = 0, side = 0;
    gl::ShadowAtlas::tile(cascades, i, x, y, side);
    const float s = static_cast<float>(side) / gl::ShadowAtlas::size;
    engine::Mat4 m(1.0f);
    // Scales and shifts -1..1 into the tile. With a tile half the atlas wide that starts at its
    // middle, s is 0.5 and the shift 0.25 + 0.5, so clip x -1 lands on 0.5 and +1 on 1.0.
    m[0][0] = 0.5f * s;
    m[1][1] = 0.5f * s;
    m[2][2] = 0.5f;
    m[3] = engine::Vec4(0.5f * s + static_cast<float>(x) / gl::ShadowAtlas::size,
                        0.5f * s + static_cast<float>(y) / gl::ShadowAtlas::size, 0.5f, 1);
    return m;
}

// Every cascade looks from the same sun, so its atlas coordinates are the first cascade's
// scaled and shifted along each axis: the shader works out only the first's per vertex.
void relativeToFirst(const engine::Mat4& first, const engine::Mat4& cascade, Vec3& scale, Vec3& shift) {
    // Undoing the first matrix and applying the other cancels the shared sun rotation. What
    // remains is a scale and a shift per axis, so the diagonal and the last column hold all of it.
    // This stops being true if cascades ever get different light directions.
    const engine::Mat4 m = cascade * glm::inverse(first);
    scale = Vec3(m[0][0], m[1][1], m[2][2]);
    shift = Vec3(m[3]);
}

bool hasSpotLight(std::span<engine::Light* const> lights) {
    return std::any_of(lights.begin(), lights.end(),
                       [](const engine::Light* l) { return l->kind == engine::LightKind::spot; });
}
}  // namespace

ScenePass::ScenePass()
    : lit_("scene", gl::shaders::sceneVertex(false).c_str(), gl::shaders::sceneFragment(false).c_str()),
      litBySpots_("scene with spot lights", gl::shaders::sceneVertex(true).c_str(),
                  gl::shaders::sceneFragment(true).c_str()),
      depth_("shadow", gl::shaders::shadowVertex, gl::shaders::shadowFragment) {}

// Has to run before drawShadows and drawScene, which read the ranges and the uploaded stream. The
// shared ranges come first; cameras that hide tags then get their own filtered copies behind them
// in the same stream.
void ScenePass::prepare(engine::RenderSystem& render, std::span<engine::Camera* const> cameras) {
    const auto& groups = render.gather();
    stream_.clear();
    allRanges_.resize(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        allRanges_[g] = {stream_.append(groups[g].instances), groups[g].instances.size()};
    cameraRanges_.resize(cameras.size());
    auto& staging = stream_.staging();
    for (std::size_t c = 0; c < cameras.size(); ++c) {
        auto& ranges = cameraRanges_[c];
        ranges.clear();
        // The list stays empty here, which rangesFor reads as a sign to use allRanges_.
        if (cameras[c]->hiddenTags.empty()) continue;
        ranges.resize(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            ranges[g].first = staging.size();
            // members and instances run in parallel: member m decides whether instance m is
            // copied. A group hidden completely gets a count of 0 and keeps its place, so group
            // indices still match.
            for (std::size_t m = 0; m < groups[g].members.size(); ++m)
                if (cameras[c]->shows(groups[g].members[m]->object()))
                    staging.push_back(groups[g].instances[m]);
            ranges[g].count = staging.size() - ranges[g].first;
        }
    }
    // One upload after all cameras are done, since the loop above is still adding to the staging
    // data.
    stream_.upload();
}

const std::vector<ScenePass::Range>& ScenePass::rangesFor(int cameraIndex) const {
    // A negative index turns into a huge unsigned one, fails the bounds check and falls back to
    // the full ranges.
    const auto i = static_cast<std::size_t>(cameraIndex);
    return i < cameraRanges_.size() && !cameraRanges_[i].empty() ? cameraRanges_[i] : allRanges_;
}

CascadeSet ScenePass::drawShadows(engine::RenderSystem& render, const engine::CameraView& view,
                                  const engine::Light* sun, int cameraIndex, gl::DrawStats& stats) {
    const auto& quality = render.quality().details();
    if (!sun || !sun->castShadows) return {};
    CascadeSet set =
        fitCascades(view, sun->direction(), quality, gl::ShadowAtlas::tileSize(quality.shadowCascades));
    if (set.count == 0) return set;
    atlas_.bindForDrawing();
    // An enabled scissor or a closed depth mask from earlier drawing would leave stale depth in
    // the atlas.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, gl::ShadowAtlas::size, gl::ShadowAtlas::size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // flat pieces (banners, planes) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the sun, more on steep slopes, so that lit
    // surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    depth_.use();
    // ranges[g] belongs to groups[g], so the group list must still be the one prepare gathered.
    const auto& groups = render.drawGroups().groups();
    const auto& ranges = rangesFor(cameraIndex);
    for (int i = 0; i < set.count; ++i) {
        int x = 0, y = 0, side = 0;
        gl::ShadowAtlas::tile(set.count, i, x, y, side);
        glViewport(x, y, side, side);
        depth_.set("uLightViewProjection", set.cascades[static_cast<std::size_t>(i)].lightViewProjection);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Blended materials cast no shadow, whatever their key says.
            if (!groups[g].key.castShadows || groups[g].material->blended()) continue;
            if (const auto* mesh = meshes_.get(render, groups[g].key.mesh))
                mesh->draw(stream_, ranges[g].first, ranges[g].count, stats);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return set;
}

void ScenePass::setLights(engine::RenderSystem& render, const engine::CameraView& view,
                          const engine::Light* sun, std::span<engine::Light* const> lights,
                          const CascadeSet& cascades) {
    gl::Program& lit = *active_;
    const auto& lighting = render.lighting();
    lit.set("uAmbient", rgb(lighting.ambient));
    // Without a sun the direction is a harmless unit vector and the colour is black, so it adds no
    // light.
    lit.set("uSunDirection", sun ? glm::normalize(sun->direction()) : Vec3(0, -1, 0));
    lit.set("uSunColour", sun ? rgb(sun->color, sun->intensity) : Vec3(0));
    setCascades(cascades);
    lit.set("uShadowStrength", 0.75f);
    lit.set("uShadowTexel", engine::Vec2(1.0f / gl::ShadowAtlas::size));
    lit.set("uEye", view.position);
    lit.set("uViewForward", view.rotation * Vec3(0, 0, 1));
    if (active_ == &litBySpots_) setSpotLights(lights);
    const auto& fog = lighting.fog;
    lit.set("uFogColour", rgb(fog.color));
    // The end is kept at least 0.01 beyond the start, so the range never has zero width: 10 and 10
    // become 10 and 10.01. Disabled fog is sent as -1, -1.
    lit.set("uFogRange", fog.enabled ? engine::Vec2(fog.start, std::max(fog.end, fog.start + 0.01f))
                                     : engine::Vec2(-1, -1));
}

void ScenePass::setCascades(const CascadeSet& cascades) {
    gl::Program& lit = *active_;
    constexpr int most = gl::shaders::maxCascades;
    std::array<engine::Mat4, most> shadowMatrices{};
    std::array<Vec3, most> scale{}, shift{};
    std::array<float, most> cascadeFar{};
    // The arrays hold maxCascades entries, which must cover the up to 4 cascades that fitCascades
    // returns.
    for (int i = 0; i < cascades.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        shadowMatrices[k] = tileMatrix(cascades.count, i) * cascades.cascades[k].lightViewProjection;
        // Entry 0 has to be filled first, as the others are measured against it; the loop order
        // sees to that. Against itself it gives scale 1 and shift 0.
        relativeToFirst(shadowMatrices[0], shadowMatrices[k], scale[k], shift[k]);
        cascadeFar[k] = cascades.cascades[k].farDepth;
    }
    lit.set("uCascadeCount", cascades.count);
    lit.set("uShadowMatrix", shadowMatrices[0]);
    lit.setArray("uCascadeScale", scale.data(), most);
    lit.setArray("uCascadeShift", shift.data(), most);
    lit.setArray("uCascadeFar", cascadeFar.data(), most);
    // The far depth of the last cascade in use marks where shadows end; -1 stands for no cascades.
    lit.set("uShadowEnd", cascades.count > 0 ? cascadeFar[static_cast<std::size_t>(cascades.count - 1)] : -1.0f);
}

void ScenePass::setSpotLights(std::span<engine::Light* const> lights) {
    constexpr int most = gl::shaders::maxSpotLights;
    std::array<Vec3, most> position{}, direction{}, colour{};
    std::array<float, most> cosOuter{}, cosInner{}, range{};
    int n = 0;
    for (const engine::Light* l : lights) {
        // When there are more spot lights than the shader has room for, the first ones in the list
        // win and the rest are dropped.
        if (l->kind != engine::LightKind::spot || n == most) continue;
        const auto i = static_cast<std::size_t>(n++);
        // The cone angle spans the whole cone, so it is halved. A 60 degree cone gives an outer
        // half angle of 30 degrees, cosine about 0.866, and an inner one of 25.5 degrees, cosine
        // about 0.903; the inner cosine is the larger of the two.
        const float halfAngle = glm::radians(l->coneAngle() * 0.5f);
        position[i] = l->position();
        direction[i] = glm::normalize(l->direction());
        colour[i] = rgb(l->color, l->intensity);
        cosOuter[i] = std::cos(halfAngle);
        cosInner[i] = std::cos(halfAngle * 0.85f);  // a soft rim instead of a hard disc edge
        range[i] = l->range;
    }
    gl::Program& lit = *active_;
    lit.set("uSpotCount", n);
    // Whole arrays are sent even when fewer lights are in use; uSpotCount tells how many entries
    // count.
    lit.setArray("uSpotPosition", position.data(), most);
    lit.setArray("uSpotDirection", direction.data(), most);
    lit.setArray("uSpotColour", colour.data(), most);
    lit.setArray("uSpotCosOuter", cosOuter.data(), most);
    lit.setArray("uSpotCosInner", cosInner.data(), most);
    lit.setArray("uSpotRange", range.data(), most);
}

void ScenePass::drawGroup(engine::RenderSystem& render, const engine::DrawGroup& group, const Range& range,
                          TextureCache& textures, gl::DrawStats& stats) {
    const auto* mesh = meshes_.get(render, group.key.mesh);
    // A group without a usable mesh, or with no instance this camera shows, costs no draw call.
    if (!mesh || range.count == 0) return;
    const engine::Material& material = *group.material;
    const TextureInfo* texture =
        material.texture ? textures.sprite(material.texture.name, TextureCache::surfaceAnisotropy) : nullptr;
    // Unit 1 matches the uTexture value set in drawScene; unit 0 keeps the shadow atlas. A
    // material without a texture unbinds the previous group's and clears uUseTexture.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->id : 0);
    gl::Program& lit = *active_;
    lit.set("uUseTexture", texture ? 1 : 0);
    lit.set("uUnlit", material.unlit ? 1 : 0);
    lit.set("uFogged", material.fog ? 1 : 0);
    lit.set("uReceiveShadows", group.key.receiveShadows ? 1 : 0);
    mesh->draw(stream_, range.first, range.count, stats);
}

// How far the group's first member reaches from its origin: the mesh's radius at its scale.
float ScenePass::extent(engine::RenderSystem& render, const engine::DrawGroup& group) {
    const auto* mesh = meshes_.get(render, group.key.mesh);
    if (!mesh || group.instances.empty()) return 0;
    const engine::Mat4& m = group.instances.front().world;
    // The first three columns are the mesh's axes in the world, so their lengths are its scales. A
    // radius of 0.5 scaled by 1, 3 and 2 gives 0.5 * 3 = 1.5.
    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    return mesh->radius() * scale;
}

void ScenePass::drawScene(engine::RenderSystem& render, const engine::CameraView& view,
                          const engine::Light* sun, std::span<engine::Light* const> lights,
                          const CascadeSet& cascades, int cameraIndex, TextureCache& textures,
                          gl::DrawStats& stats) {
    // Chosen before anything else, because setLights and drawGroup write to whatever active_
    // points at.
    active_ = hasSpotLight(lights) ? &litBySpots_ : &lit_;
    active_->use();
    active_->set("uViewProjection", view.viewProjection());
    setLights(render, view, sun, lights, cascades);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    active_->set("uShadowMap", 0);
    active_->set("uTexture", 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the primitives' front faces come out clockwise in our left-handed view
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const auto& groups = render.drawGroups().groups();
    const auto& ranges = rangesFor(cameraIndex);
    opaqueOrder_.clear();
    blendedOrder_.clear();
    // Indexed by group, not by place in the drawing order, so the sort can look values up while it
    // moves the indices.
    opaqueExtent_.assign(groups.size(), 0.0f);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].material->blended()) {
            blendedOrder_.push_back(g);
        } else {
            opaqueOrder_.push_back(g);
            opaqueExtent_[g] = extent(render, groups[g]);
        }
    }
    // std::sort does not keep equal elements in order; the index breaks ties, so groups of equal
    // size do not swap places between frames.
    std::sort(opaqueOrder_.begin(), opaqueOrder_.end(),
              [&](std::size_t a, std::size_t b) { return opaqueExtent_[a] < opaqueExtent_[b] || (opaqueExtent_[a] == opaqueExtent_[b] && a < b); });
    for (std::size_t g : opaqueOrder_) drawGroup(render, groups[g], ranges[g], textures, stats);
    // Blended groups far to near, by their first member: whole groups are one draw each.
    blendedDistance_.assign(groups.size(), 0.0f);
    // Empty groups have no first member; they keep distance 0 and sort to the end.
    for (std::size_t g : blendedOrder_)
        if (!groups[g].instances.empty())
            blendedDistance_[g] = glm::length(Vec3(groups[g].instances.front().world[3]) - view.position);
    std::sort(blendedOrder_.begin(), blendedOrder_.end(),
              [&](std::size_t a, std::size_t b) { return blendedDistance_[a] > blendedDistance_[b]; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up: half transparent over
    // opaque gives 0.5 + 1 * 0.5 = 1. With the colour factors it would drop to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque pieces still hide blended ones, but blended ones do not
    // cut holes into each other.
    glDepthMask(GL_FALSE);
    for (std::size_t g : blendedOrder_) drawGroup(render, groups[g], ranges[g], textures, stats);
    // Opened again because a closed depth mask would also stop later depth clears.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
}
}  // namespace desktop
