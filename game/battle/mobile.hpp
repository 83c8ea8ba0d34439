#pragma once
// The touch layout of a campaign battle: camera arrows, deploy/select switch, tap mode switch,
// the units tab over the troop cards.
#include <string>

#include "engine/core/engine.hpp"

namespace game::battle {
class Mobile : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // Touch-layout flags: set at process start, never reset between battles.
    static bool camEnabled;
    static bool deployMode;
    static bool selectionModeMove;
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();

    bool moveRight = false, moveLeft = false, moveUp = false, moveDown = false;
    engine::ObjRef buttons;
    engine::ObjRef switchSelectionModeButton;
    engine::SpriteRef moveUnits, selectUnits;

    void onFirstActive() override;
    void tick() override;

    void moveCameraButtonDown(const std::string& direction);
    void moveCameraButtonUp(const std::string& direction);
    void toggleDeployMode();
    void switchSelectionMode();
    // The units tab: folds the troop cards away to uncover the field, and back (as the desktop's
    // +/- button does).
    void showHideTroopCards();

    // Movement of the camera this frame in its own right/up axes (held arrows; opposites cancel).
    engine::Vec2 arrowSteps(float distance) const;
    // The button group hides while a panel covers the battle.
    static bool panelCoversBattle();

  private:
    void moveCamera();
    void showTapMode();
    bool* flagFor(const std::string& direction);
};
}  // namespace game::battle
