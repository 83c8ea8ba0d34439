// The sun's cascades: which slices, how they cover the view, and how stable fit holds still.
#include "platform/desktop/shadow_cascades.hpp"

#include <gtest/gtest.h>

namespace {
using engine::Vec3;
using engine::Vec4;

// The pitch of 45 degrees from {0, 20, -20}, the position these tests use, points the view at the
// ground near the origin. The far clip of 500 matters to the first test, which asks for shadows
// beyond it.
engine::CameraView camera(Vec3 position) {
    engine::CameraView v;
    v.position = position;
    v.rotation = engine::eulerDegrees({45, 0, 0});  // looking down at the battlefield
    v.lens.fieldOfView = 60;
    v.lens.nearClip = 0.3f;
    v.lens.farClip = 500;
    v.pixels = {0, 0, 1280, 720};
    return v;
}

// Sets only the three fields the tests vary; the rest keep their defaults.
engine::QualityDetails quality(int cascades, float distance, engine::ShadowProjection fit) {
    engine::QualityDetails q;
    q.shadowCascades = cascades;
    q.shadowDistance = distance;
    q.shadowProjection = fit;
    return q;
}

const Vec3 sun = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));

// An orthographic view leaves w at 1, so x, y and z are compared without dividing by it. The extra
// 0.001 allows for rounding at the border.
bool insideClip(const engine::Mat4& m, Vec3 p) {
    const Vec4 c = m * Vec4(p, 1);
    return std::abs(c.x) <= 1.001f && std::abs(c.y) <= 1.001f && std::abs(c.z) <= 1.001f;
}

TEST(ShadowCascades, CountAndSliceEndsFollowTheQualitySettings) {
    // Asking for 0 cascades still gives one map, a distance of 0 gives none even when 4 are asked
    // for, and a distance of 900 ends at the camera's far clip, 500.
    const struct {
        int asked;
        float distance;
        int count;
        float lastFar;
    } cases[] = {{0, 70, 1, 70}, {2, 70, 2, 70}, {4, 150, 4, 150}, {4, 0, 0, 0}, {2, 900, 2, 500}};
    for (const auto& c : cases) {
        const auto set =
            desktop::fitCascades(camera({0, 20, -20}), sun,
                                 quality(c.asked, c.distance, engine::ShadowProjection::stableFit), 1024);
        ASSERT_EQ(set.count, c.count) << c.asked << " cascades, distance " << c.distance;
        // With a count of 0 the index below would be -1, which turns into a huge number as size_t.
        if (c.count == 0) continue;
        EXPECT_NEAR(set.cascades[static_cast<std::size_t>(c.count - 1)].farDepth, c.lastFar, 1e-3f);
        for (int i = 1; i < c.count; ++i)
            EXPECT_LT(set.cascades[static_cast<std::size_t>(i - 1)].farDepth,
                      set.cascades[static_cast<std::size_t>(i)].farDepth);
    }
}

TEST(ShadowCascades, EachCascadeCoversItsSliceAndNearerOnesAreSharper) {
    for (auto fit : {engine::ShadowProjection::closeFit, engine::ShadowProjection::stableFit}) {
        const engine::CameraView view = camera({0, 20, -20});
        const auto set = desktop::fitCascades(view, sun, quality(4, 100, fit), 1024);
        ASSERT_EQ(set.count, 4);
        const Vec3 forward = view.rotation * Vec3(0, 0, 1);
        for (int i = 0; i < 4; ++i) {
            const auto& c = set.cascades[static_cast<std::size_t>(i)];
            // `forward` has length 1, so the distance along it is the view depth. The last cascade
            // ends at 100, so its point lies 99 units ahead, just inside the slice.
            const Vec3 onAxis = view.position + forward * (c.farDepth * 0.99f);
            EXPECT_TRUE(insideClip(c.lightViewProjection, onAxis)) << "cascade " << i;
            if (i > 0) {
                EXPECT_LT(set.cascades[static_cast<std::size_t>(i - 1)].texelWorldSize, c.texelWorldSize);
            }
        }
    }
}

TEST(ShadowCascades, StableFitMovesInWholeTexelsCloseFitDoesNot) {
    const auto q = [](engine::ShadowProjection fit) { return quality(2, 70, fit); };
    for (auto fit : {engine::ShadowProjection::stableFit, engine::ShadowProjection::closeFit}) {
        const auto a = desktop::fitCascades(camera({0, 20, -20}), sun, q(fit), 1024);
        const auto b = desktop::fitCascades(camera({0.013f, 20, -20}), sun, q(fit), 1024);
        const float texel = a.cascades[0].texelWorldSize;
        // The steps below are counted in texels, so they compare only if both cameras give the
        // same texel size.
        EXPECT_FLOAT_EQ(texel, b.cascades[0].texelWorldSize);
        // Where a fixed world point lands in texels: a whole-texel step, or none, for stable fit.
        const Vec3 p(3, 0, 10);
        // Clip x runs from -1 to 1 over 1024 texels, so one clip unit is 512 texels: 0.25 lies 128
        // texels from the centre.
        const float ax = (a.cascades[0].lightViewProjection * Vec4(p, 1)).x * 512.0f;
        const float bx = (b.cascades[0].lightViewProjection * Vec4(p, 1)).x * 512.0f;
        const float step = std::abs(ax - bx);
        if (fit == engine::ShadowProjection::stableFit) {
            // A step of 0 or 1 passes, one of 0.4 does not.
            EXPECT_NEAR(step, std::round(step), 1e-2f);
        } else {
            // Close fit follows the camera exactly, so this small move must leave a fraction of a
            // texel. Without this half, the test could not tell snapping from a move that happens
            // to come out whole.
            EXPECT_GT(std::abs(step - std::round(step)), 1e-3f);
        }
    }
}
}  // namespace
