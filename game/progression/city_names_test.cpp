/*
 * Checks the title display from both ends. The first test runs the component in a fresh world for
 * each stored text and compares what the two labels show afterwards; the second reads the title
 * table directly, without a world. A stored text that is no usable level number must end at level
 * 1's title, while a real number past the table must leave the labels alone.
 */
#include "game/progression/city_names.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>

#include "engine/testing/test_world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/progression/level_titles.hpp"
#include "game/progression/progression_types.hpp"

namespace game::progression {
namespace {
void registerTitleScene(engine::Registry& r) {
    engine::ui::registerUiTypes(r);
    registerProgressionTypes(r);
}

struct Shown {
    std::string level, place;
    bool operator==(const Shown&) const = default;
};

// The battle scene's two title labels, as the scene makes them, after a start with `stored`
// under "CurrentLevel" (nothing: no key at all).
Shown titleFor(const std::optional<std::string>& stored) {
    engine::testing::TestWorld world(registerTitleScene);
    // Stored before the component is added, because onCreate reads the key once and does not look
    // again.
    if (stored) world.prefs().setString("CurrentLevel", *stored);
    auto& levelLabel = world.objects().create("Level label").add<engine::ui::Label>();
    auto& placeLabel = world.objects().create("Place label").add<engine::ui::Label>();
    levelLabel.text = "CAMPAIGN";
    placeLabel.text = "THE DEEP DESERT";
    auto& names = world.objects().create("City names").add<CityNames>();
    names.LevelText = &levelLabel;
    names.MissionTextName = &placeLabel;
    world.step(2);
    return {levelLabel.text, placeLabel.text};
}

TEST(CityNames, TheStoredLevelPicksTheTitle) {
    // These are the texts titleFor gives the labels at the start, so the two places must be
    // changed together.
    const Shown untouched{"CAMPAIGN", "THE DEEP DESERT"};
    const Shown first{"LEVEL 1", "NUBIA"};
    struct Case {
        std::optional<std::string> stored;
        Shown shown;
    };
    const Case cases[] = {
        {"7", {"LEVEL 7", "GEBTU"}},
        {"1", first},
        {"0", first},
        {std::nullopt, first},
        {"", first},
        {"seven", first},
        {"7b", first},
        {"99999999999", first},  // beyond int: not a number the store could mean
        {"24", {"LEVEL 24", "AMON RA TEMPLE 2"}},
        {"25", {"LEVEL 25", "AMON RA"}},
        {"26", untouched},
        {"30", untouched},
        {"34", untouched},
        // Only the text the game writes names a level, as for the waves and the stored win.
        {"-3", first},
        {"+7", first},
        {"07", first},
    };
    for (const Case& c : cases) EXPECT_EQ(titleFor(c.stored), c.shown) << c.stored.value_or("(missing)");
}

TEST(LevelTitles, EveryTitledLevelHasItsOwnCapitalisedPlace) {
    std::set<std::string_view> places;
    for (int level = 1; level <= 25; ++level) {
        const auto title = levelTitle(level);
        ASSERT_TRUE(title) << level;
        EXPECT_EQ(title->levelLabel, "LEVEL " + std::to_string(level));
        // Only lower-case letters fail here; digits and spaces pass, as "AMON RA TEMPLE 2" needs.
        for (char ch : title->placeName)
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(ch))) << title->placeName;
        places.insert(title->placeName);
    }
    // A set drops repeats, so 25 entries mean no two levels share a place name.
    EXPECT_EQ(places.size(), 25u);
    EXPECT_FALSE(levelTitle(26));
    EXPECT_FALSE(levelTitle(-1));
}
}  // namespace
}  // namespace game::progression
