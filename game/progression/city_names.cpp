/*
 * Reads the stored level text when the object is created and writes the title on first activity.
 * Text that does not parse leaves the number at its default of 1.
 */
#include "game/progression/city_names.hpp"

#include "game/common/level_number.hpp"
#include "game/common/pref_keys.hpp"
#include "game/progression/level_titles.hpp"

namespace game::progression {
void CityNames::describe(engine::Registry& registry) {
    registry.add<CityNames>("CityNames")
        .field("MissionTextName", &CityNames::MissionTextName)
        .field("LevelText", &CityNames::LevelText)
        .field("nextLevell", &CityNames::nextLevell)
        .op("TitleImplementation", &CityNames::TitleImplementation);
}

void CityNames::onCreate() {
    unlockedLevell = engine().preferences().getString(prefs::currentLevel);
    if (const auto level = parseStoredLevel(unlockedLevell)) nextLevell = *level;
}

void CityNames::onFirstActive() {
    TitleImplementation();
}

void CityNames::TitleImplementation() {
    const auto title = levelTitle(nextLevell);
    // A level with no title, such as 26, returns here, so both labels keep the text they had in
    // the scene.
    if (!title) return;
    if (MissionTextName) MissionTextName->text = title->placeName;
    if (LevelText) LevelText->text = title->levelLabel;
}
}  // namespace game::progression
