#pragma once
// The level title of the campaign battle: reads the chosen level ("CurrentLevel") and writes the
// level label and the place name into two labels of the scene. Levels without a title keep what
// the labels show in the scene.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"

namespace game::progression {
class CityNames : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::Ref<engine::ui::Label> MissionTextName;  // receives the place name
    engine::Ref<engine::ui::Label> LevelText;        // receives the level label
    std::string unlockedLevell;                      // the text stored under "CurrentLevel"
    int nextLevell = 1;                              // the level number read from it

    void onCreate() override;
    void onFirstActive() override;
    void TitleImplementation();
};
}  // namespace game::progression
