// Shadows beyond the sun's first cascade: walls near, half-way and far along the camera's view
// cast sideways onto the ground. Under each quality setting every wall's shadow darkens the
// ground where it falls, and the ground on the sunny side, past the shadow's end and beyond the
// wall's end stays lit, so a far cascade that samples the wrong place, or nothing, shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "platform/desktop/shadow_cascades.hpp"
#include "tests/desktop/display_fixture.hpp"
#include "tests/desktop/scene_fixture.hpp"

namespace {
using desktop::testing::DrawnWorld;
using desktop::testing::Rgb;
using desktop::testing::brightness;
using desktop::testing::show;

struct Wall {
    const char* name;
    float z;      // its middle along the ground (far_shadows.json)
    int cascade;  // the cascade its shadow falls in at this quality
};

struct FarShadowCase {
    const char* preset;
    std::vector<Wall> walls;
};

void PrintTo(const FarShadowCase& c, std::ostream* out) {
    *out << c.preset << ':';
    for (const Wall& w : c.walls) *out << ' ' << w.name << " in cascade " << w.cascade << ';';
}

class FarShadows : public desktop::testing::DisplayTest, public ::testing::WithParamInterface<FarShadowCase> {};

int presetIndex(const engine::GraphicsQuality& quality, const std::string& name) {
    const auto names = quality.presetNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// The view depth range of a cascade, as the renderer slices the shadow distance.
void cascadeSlice(const engine::CameraView& view, const engine::QualityDetails& quality, int count, int i,
                  float& from, float& to) {
    const auto splits = desktop::cascadeSplits(count);
    const float nearDepth = view.lens.nearClip, distance = quality.shadowDistance;
    from = i == 0 ? nearDepth : nearDepth + (distance - nearDepth) * splits[static_cast<std::size_t>(i - 1)];
    to = nearDepth + (distance - nearDepth) * splits[static_cast<std::size_t>(i)];
}

TEST_P(FarShadows, EveryWallShadowsTheGroundWhereItsShadowFallsAndNowhereElse) {
    DrawnWorld world(desktop::testing::fixtureAssets(), 960, 540);
    world.engine().loadSceneNow("far_shadows");
    auto& quality = engine::renderSystem(world.engine()).quality();
    const int preset = presetIndex(quality, GetParam().preset);
    ASSERT_GE(preset, 0) << GetParam().preset;
    quality.setPreset(preset);
    world.draw(3);
    world.save(std::string("far-shadows-") + GetParam().preset);
    const engine::CameraView view = engine::Camera::main(world.engine())->view();
    const engine::Vec3 forward = view.rotation * engine::Vec3(0, 0, 1);
    const int cascades = quality.details().shadowCascades;
    // The sun comes down at 50 degrees from the -x side: a wall 6 high and 1 thick shades the
    // ground from its foot to about 5.5 along +x. Half its height falls 2.5 along.
    const engine::Vec3 sun = engine::eulerDegrees({50, 90, 0}) * engine::Vec3(0, 0, 1);
    const float along = 3.0f / -sun.y;
    for (const Wall& wall : GetParam().walls) {
        const engine::Vec3 inShadow = engine::Vec3(0, 3, wall.z) + sun * along;
        const engine::Vec3 sunnySide(-inShadow.x, 0, wall.z), pastTheEnd(inShadow.x + 5, 0, wall.z);
        const engine::Vec3 beyondTheWall(inShadow.x, 0, wall.z + 6);  // the walls are 8 long
        float from = 0, to = 0;
        cascadeSlice(view, quality.details(), cascades, wall.cascade, from, to);
        const float depth = glm::dot(inShadow - view.position, forward);
        ASSERT_TRUE(depth > from + 2 && depth < to - 2)
            << wall.name << " at depth " << depth << " is not well inside cascade " << wall.cascade << " ("
            << from << " to " << to << ")";
        const Rgb shaded = world.atWorld(inShadow), sunny = world.atWorld(sunnySide);
        EXPECT_LT(brightness(shaded), brightness(sunny) * 3 / 4)
            << wall.name << " (cascade " << wall.cascade << "): shadow " << show(shaded) << ", sunny side " << show(sunny);
        // Lit like the sunny side: past the shadow's end, and beside the shadow beyond the wall's end.
        for (const engine::Vec3 lit : {pastTheEnd, beyondTheWall}) {
            const Rgb c = world.atWorld(lit);
            EXPECT_NEAR(brightness(c), brightness(sunny), brightness(sunny) / 8)
                << wall.name << " (cascade " << wall.cascade << "): ground at " << lit.x << ", " << lit.z << " is "
                << show(c) << ", the sunny side " << show(sunny);
        }
    }
}

// The default quality has two cascades, "Very high" four: each wall beyond the first cascade.
INSTANTIATE_TEST_SUITE_P(
    Qualities, FarShadows,
    ::testing::Values(FarShadowCase{"High", {{"near wall", -0.8f, 0}, {"middle wall", 22.3f, 1}, {"far wall", 55.8f, 1}}},
                      FarShadowCase{"Very high", {{"near wall", -0.8f, 1}, {"middle wall", 22.3f, 2}, {"far wall", 55.8f, 3}}}),
    [](const auto& info) {
        std::string name = info.param.preset;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });
}  // namespace
