/*
 * Checks the mapping tables in both directions, and the arithmetic for cascades and shadow
 * distance. One list of cases runs through all four tables, including values just outside them.
 */
#include "game/frontend/settings_mappings.hpp"

#include <gtest/gtest.h>

namespace game::frontend::mapping {
namespace {
using engine::AnisotropicMode;
using engine::ShadowProjection;

TEST(SettingsMappings, EveryListedValueMapsBothWaysAndNothingElseMaps) {
    struct Case {
        int stored;
        std::optional<int> samples, bones;
        std::optional<AnisotropicMode> anisotropic;
        std::optional<ShadowProjection> projection;
    };
    // An empty column means that the setting's table has already ended. Index 2 is 4 samples and 4
    // bones, but projection has only two entries; index 3 is left to the samples alone.
    const Case cases[] = {
        {-1, {}, {}, {}, {}},
        {0, 0, 1, AnisotropicMode::off, ShadowProjection::closeFit},
        {1, 2, 2, AnisotropicMode::perTexture, ShadowProjection::stableFit},
        {2, 4, 4, AnisotropicMode::forcedOn, {}},
        {3, 8, {}, {}, {}},
        {4, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(samplesForIndex(c.stored), c.samples) << c.stored;
        EXPECT_EQ(bonesForStored(c.stored), c.bones) << c.stored;
        EXPECT_EQ(anisotropicForStored(c.stored), c.anisotropic) << c.stored;
        EXPECT_EQ(projectionForStored(c.stored), c.projection) << c.stored;
        // The way back is tried only where a value is expected, since an empty optional must not
        // be dereferenced.
        if (c.samples) {
            EXPECT_EQ(indexForSamples(*c.samples), c.stored);
        }
        if (c.bones) {
            EXPECT_EQ(storedForBones(*c.bones), c.stored);
        }
        if (c.anisotropic) {
            EXPECT_EQ(storedForAnisotropic(*c.anisotropic), c.stored);
        }
        if (c.projection) {
            EXPECT_EQ(storedForProjection(*c.projection), c.stored);
        }
    }
    // Counts the engine may hold that have no dropdown entry.
    EXPECT_EQ(indexForSamples(3), std::nullopt);
    EXPECT_EQ(storedForBones(3), std::nullopt);
}

TEST(SettingsMappings, CascadesAreStoredAsHalfTheCountAndShadowDistanceTruncated) {
    EXPECT_EQ(storedForCascades(4), 2);
    // An odd count loses its half: 3 / 2 is 1, which would read back as 2 cascades.
    EXPECT_EQ(storedForCascades(3), 1);
    EXPECT_EQ(cascadesForStored(1), 2);
    EXPECT_EQ(storedShadowDistance(37.9f), 37);
    EXPECT_EQ(storedShadowDistance(-0.5f), 0);  // toward zero, not down
}
}  // namespace
}  // namespace game::frontend::mapping
