#pragma once
// The battle manager: start screen, mission, castle strengths, defeat and victory, end panels.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/slider.hpp"
#include "game/battle/mission.hpp"

namespace game::battle {
class Manager : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // Shared battle state (one copy for the process).
    static bool gameOver;
    static bool victory;
    static int enemiesKilled;
    static engine::ObjRef StartMenu;
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();

    // Tuning values from the scene.
    engine::AudioClipRef menuTapSfx;
    bool destroyCastle = false;
    int killEnemies = 0;
    int timeSeconds = 0;
    float fadespeed = 1;
    engine::ObjRef Minimap;
    engine::Ref<engine::ui::Slider> minimapZoomSlider;
    bool fading = false;

    // Looked up by name at creation.
    engine::ObjRef characterButtons, showHideUnitsButton, showHideMinimapButton, unitsLabel;
    engine::ObjRef playerCastleStrengthText, enemyCastleStrengthText;
    engine::ObjRef playerCastleStrengthBar, enemyCastleStrengthBar;
    engine::Ref<engine::Camera> miniMapCamera;
    engine::ObjRef GameOverMenu, VictoryMenu, GamePanel, missionPanel;

    float playerCastleStrengthStart = 0, enemyCastleStrengthStart = 0;
    float playerCastleStrength = 0, enemyCastleStrength = 0;
    float time = 0;
    bool showMinimap = false;
    std::string currentLevel;  // "scene" + the stored level text, read when the battle scene starts

    void onCreate() override;
    void onFirstActive() override;
    void tick() override;

    void startGame();
    void openMissionPanel();
    void endGame();
    void surrender();
    void restart();
    void showHideUnits();
    void showHideMinimap();
    void setMinimapSize();
    void playSfx(const engine::AudioClipRef& clip);
    void GetCastleStrength();

    Mission mission() const { return {destroyCastle, killEnemies, timeSeconds}; }
    static std::string unitsText(std::size_t knights, std::size_t enemies);

  private:
    engine::SceneObject* named(const char* name) const;
    std::string_view levelText() const;  // the stored level text this battle was started with
    void recordWin();
    void showEndPanels();
    void fadeStep();
    void updateMinimap();
    void updateLabels();
    void updateStrengthDisplay();

    // What the labels show now, so that they are written only when it changes.
    long shownPlayerStrength_ = -1, shownEnemyStrength_ = -1;
    std::size_t shownKnights_ = SIZE_MAX, shownEnemies_ = SIZE_MAX;
};
}  // namespace game::battle
