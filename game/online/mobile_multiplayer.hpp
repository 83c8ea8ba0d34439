#pragma once
// The online battle's touch layout, on the object "Mobile multiplayer" that only touch scenes
// hold: the camera arrows, the deploy button and the move/select switch, and the flags with which
// the castle tells a placing tap, a selecting drag and a move tap apart.
#include <string>

#include "engine/core/engine.hpp"
#include "game/camera/touch_framing.hpp"

namespace engine {
class Camera;
}

namespace game::online {
class CastleMultiplayer;
class GameUI;
class InitializeGame;

class MobileMultiplayer : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // Set once per process; a battle starts with the modes the last one left.
    static bool deployMode;         // a tap on the ground places a troop
    static bool selectionModeMove;  // a tap gives a move order instead of placing or drawing a box
    static bool camEnabled;         // cleared while selection mode is on; no camera acts on it
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();

    bool moveRight = false, moveLeft = false, moveUp = false, moveDown = false;
    engine::ObjRef buttons;                    // "Buttons"
    engine::ObjRef switchSelectionModeButton;  // "Switch selection mode button"
    engine::SpriteRef moveUnits, selectUnits;  // the switch's picture in move and in select mode
    engine::Ref<CastleMultiplayer> localCastle;
    engine::Ref<InitializeGame> gameInitializer;
    engine::Ref<GameUI> gameUI;
    float widestAspect = 800.0f / 360;  // width / height of the screen the castles' view is made for

    void onFirstActive() override;
    void tick() override;

    void MoveCameraButtonDown(const std::string& direction);
    void MoveCameraButtonUp(const std::string& direction);
    void ToggleDeployMode();
    void SwitchSelectionMode();

  private:
    bool* arrow(const std::string& direction);
    bool controlsShown() const;
    CastleMultiplayer* ownCastle();

    camera::WidthFraming framing_;
};
}  // namespace game::online
