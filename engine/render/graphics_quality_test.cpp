/*
 * Checks GraphicsQuality through its public interface: the built-in presets hold supported values,
 * choosing one overwrites the details, and a setter changes its own detail alone. Whole
 * QualityDetails values are compared with their defaulted ==, so a field added to the struct is
 * covered there at once. The helpers unlikeAnyPreset(), setEachDetail() and differingDetails()
 * name the fields one by one and have to be extended by hand. The rows of detailCases feed one
 * parameterised test, which tries each of them on two presets.
 */
#include "engine/render/graphics_quality.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace engine {
namespace {
// Details no built-in preset has, to see a preset overwrite every one of them.
QualityDetails unlikeAnyPreset() {
    // These must be values the setters store unchanged: 3 is the highest mipmap limit and 8 the
    // highest sample count. One that gets rounded, such as 3 samples, would stop the preset test
    // at its ASSERT.
    return {.multisampleCount = 8,
            .vsyncCount = 3,
            .textureMipmapLimit = 3,
            .bonesPerVertex = 1,
            .anisotropic = AnisotropicMode::forcedOn,
            .shadowDistance = 12.5f,
            .shadowCascades = 4,
            .shadowProjection = ShadowProjection::closeFit};
}

void setEachDetail(GraphicsQuality& q, const QualityDetails& d) {
    q.setMultisampleCount(d.multisampleCount);
    q.setVsyncCount(d.vsyncCount);
    q.setTextureMipmapLimit(d.textureMipmapLimit);
    q.setBonesPerVertex(d.bonesPerVertex);
    q.setAnisotropic(d.anisotropic);
    q.setShadowDistance(d.shadowDistance);
    q.setShadowCascades(d.shadowCascades);
    q.setShadowProjection(d.shadowProjection);
}

TEST(GraphicsQuality, BuiltInPresetsAreSixOrMoreNamedAndUseSupportedValues) {
    const auto& presets = GraphicsQuality::builtInPresets();
    // Stops the test if there are too few, as front() and the indexing below need a filled list
    // and the parameterised test further down uses preset 5.
    ASSERT_GE(presets.size(), 6u);
    std::set<std::string> names;
    for (const auto& p : presets) {
        SCOPED_TRACE(p.name);
        EXPECT_FALSE(p.name.empty());
        names.insert(p.name);
        EXPECT_TRUE(std::set<int>({0, 2, 4, 8}).count(p.details.multisampleCount));
        EXPECT_TRUE(std::set<int>({1, 2, 4}).count(p.details.bonesPerVertex));
        EXPECT_TRUE(std::set<int>({0, 2, 4}).count(p.details.shadowCascades));
        EXPECT_GE(p.details.vsyncCount, 0);
        EXPECT_LE(p.details.vsyncCount, GraphicsQuality::maxVsyncCount);
        EXPECT_GE(p.details.textureMipmapLimit, 0);
        EXPECT_LE(p.details.textureMipmapLimit, GraphicsQuality::maxTextureMipmapLimit);
        EXPECT_GE(p.details.shadowDistance, 0);
    }
    // The set drops duplicates, so six presets with two sharing a name would give 5 against 6.
    EXPECT_EQ(names.size(), presets.size()) << "a dropdown needs distinct names";
    GraphicsQuality q;
    EXPECT_EQ(q.presetNames().size(), presets.size());
    EXPECT_EQ(q.presetNames().front(), presets.front().name);
    EXPECT_EQ(q.presetIndex(), GraphicsQuality::defaultPreset());
    EXPECT_EQ(q.details(), presets[GraphicsQuality::defaultPreset()].details);
}

TEST(GraphicsQuality, SettingAPresetResetsEveryDetailToThePresets) {
    GraphicsQuality q;
    const auto& presets = q.presets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        SCOPED_TRACE(presets[i].name);
        // Moves every detail away first; otherwise one that setPreset() left alone could pass
        // because it already had the right value. The ASSERT confirms this starting point before
        // the preset is chosen.
        setEachDetail(q, unlikeAnyPreset());
        ASSERT_EQ(q.details(), unlikeAnyPreset());
        q.setPreset(static_cast<int>(i));
        EXPECT_EQ(q.presetIndex(), static_cast<int>(i));
        EXPECT_EQ(q.details(), presets[i].details);
    }
}

TEST(GraphicsQuality, WithoutCostlyChangesAPresetKeepsTheMultisampleCount) {
    GraphicsQuality q;
    q.setMultisampleCount(8);
    q.setPreset(0, /*applyCostlyChanges=*/false);
    EXPECT_EQ(q.multisampleCount(), 8);
    QualityDetails rest = q.details();
    // Puts the preset's own sample count into the copy, so that a single == compares the other
    // seven details.
    rest.multisampleCount = q.presets()[0].details.multisampleCount;
    EXPECT_EQ(rest, q.presets()[0].details) << "everything else follows the preset";
}

TEST(GraphicsQuality, PresetIndexOutOfRangeIsClamped) {
    GraphicsQuality q;
    q.setPreset(-3);
    EXPECT_EQ(q.presetIndex(), 0);
    q.setPreset(99);
    EXPECT_EQ(q.presetIndex(), static_cast<int>(q.presets().size()) - 1);
}

int differingDetails(const QualityDetails& a, const QualityDetails& b) {
    // Each comparison gives a bool that adds as 0 or 1, so the sum runs from 0 (equal) to 8.
    return (a.multisampleCount != b.multisampleCount) + (a.vsyncCount != b.vsyncCount) +
           (a.textureMipmapLimit != b.textureMipmapLimit) + (a.bonesPerVertex != b.bonesPerVertex) +
           (a.anisotropic != b.anisotropic) + (a.shadowDistance != b.shadowDistance) +
           (a.shadowCascades != b.shadowCascades) + (a.shadowProjection != b.shadowProjection);
}

// One row of the table: set calls a setter, holds checks the stored result. Both are std::function
// so that rows with different lambdas share one type.
struct DetailCase {
    const char* label;
    std::function<void(GraphicsQuality&)> set;
    std::function<bool(const QualityDetails&)> holds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DetailCase. It shows the label in test output in place of a dump of the object's bytes.
void PrintTo(const DetailCase& c, std::ostream* os) {
    *os << c.label;
}

// Each setter alone, with the values the settings menu may hand over, the odd ones included.
const DetailCase detailCases[] = {
    {"samples 4", [](auto& q) { q.setMultisampleCount(4); },
     [](const auto& d) { return d.multisampleCount == 4; }},
    {"samples 3 round down", [](auto& q) { q.setMultisampleCount(3); },
     [](const auto& d) { return d.multisampleCount == 2; }},
    {"samples 1 is off", [](auto& q) { q.setMultisampleCount(1); },
     [](const auto& d) { return d.multisampleCount == 0; }},
    {"samples 16 is 8", [](auto& q) { q.setMultisampleCount(16); },
     [](const auto& d) { return d.multisampleCount == 8; }},
    {"vsync 2", [](auto& q) { q.setVsyncCount(2); }, [](const auto& d) { return d.vsyncCount == 2; }},
    {"vsync 9 is 4", [](auto& q) { q.setVsyncCount(9); }, [](const auto& d) { return d.vsyncCount == 4; }},
    {"vsync -1 is 0", [](auto& q) { q.setVsyncCount(-1); }, [](const auto& d) { return d.vsyncCount == 0; }},
    {"mip limit 1", [](auto& q) { q.setTextureMipmapLimit(1); },
     [](const auto& d) { return d.textureMipmapLimit == 1; }},
    {"mip limit 7 is 3", [](auto& q) { q.setTextureMipmapLimit(7); },
     [](const auto& d) { return d.textureMipmapLimit == 3; }},
    {"bones 1", [](auto& q) { q.setBonesPerVertex(1); }, [](const auto& d) { return d.bonesPerVertex == 1; }},
    {"bones 3 is 2", [](auto& q) { q.setBonesPerVertex(3); },
     [](const auto& d) { return d.bonesPerVertex == 2; }},
    {"bones 0 is 1", [](auto& q) { q.setBonesPerVertex(0); },
     [](const auto& d) { return d.bonesPerVertex == 1; }},
    {"anisotropic off", [](auto& q) { q.setAnisotropic(AnisotropicMode::off); },
     [](const auto& d) { return d.anisotropic == AnisotropicMode::off; }},
    {"shadow distance 37", [](auto& q) { q.setShadowDistance(37); },
     [](const auto& d) { return d.shadowDistance == 37; }},
    {"shadow distance -5 is 0", [](auto& q) { q.setShadowDistance(-5); },
     [](const auto& d) { return d.shadowDistance == 0; }},
    {"cascades 4", [](auto& q) { q.setShadowCascades(4); },
     [](const auto& d) { return d.shadowCascades == 4; }},
    {"cascades 1 is 0", [](auto& q) { q.setShadowCascades(1); },
     [](const auto& d) { return d.shadowCascades == 0; }},
    {"cascades 6 is 4", [](auto& q) { q.setShadowCascades(6); },
     [](const auto& d) { return d.shadowCascades == 4; }},
    {"projection close fit", [](auto& q) { q.setShadowProjection(ShadowProjection::closeFit); },
     [](const auto& d) { return d.shadowProjection == ShadowProjection::closeFit; }},
};

class QualityDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(QualityDetail, IsSetAloneAndTheRestStays) {
    // An index beyond the list would be clamped and fail the index check below, so 5 relies on
    // there being at least six presets.
    for (int preset : {0, 5}) {
        GraphicsQuality q;
        q.setPreset(preset);
        const QualityDetails before = q.details();
        GetParam().set(q);
        EXPECT_TRUE(GetParam().holds(q.details()));
        EXPECT_EQ(q.presetIndex(), preset) << "a detail does not change the preset";
        // At most one, not exactly one: a row may set the value the preset already has, which
        // gives 0 differences. The holds() check above covers the value itself.
        EXPECT_LE(differingDetails(before, q.details()), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Setters, QualityDetail, ::testing::ValuesIn(detailCases));

TEST(GraphicsQuality, ChangeCountMovesOnlyOnChanges) {
    GraphicsQuality q;
    const auto start = q.changeCount();
    q.setVsyncCount(q.vsyncCount());
    EXPECT_EQ(q.changeCount(), start) << "the same value is no change";
    // Picks a value that differs from the current one whatever the default preset holds: 0 becomes
    // 1, anything else becomes 0.
    q.setVsyncCount(q.vsyncCount() == 0 ? 1 : 0);
    EXPECT_GT(q.changeCount(), start);
    const auto afterDetail = q.changeCount();
    // The index stays the same, but the vsync count set above differs from the preset's, so
    // choosing the preset again resets that detail.
    q.setPreset(q.presetIndex());
    EXPECT_GT(q.changeCount(), afterDetail) << "a preset always reapplies";
}
}  // namespace
}  // namespace engine
