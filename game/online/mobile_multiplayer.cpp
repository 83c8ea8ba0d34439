/*
 * Runs the touch controls of the online battle: held arrows pan the main camera, and two buttons
 * switch the deploy and selection modes. Button presses only change flags, and tick reads the
 * arrow flags each frame to move the camera. The modes are class-wide, while the arrow flags and
 * the objects found in the scene belong to the instance.
 */
#include "game/online/mobile_multiplayer.hpp"

#include "game/camera/cam_controller.hpp"
#include "game/camera/touch_framing.hpp"
#include "game/common/camera_arrows.hpp"
#include "game/common/settings_menu.hpp"
#include "game/common/widgets.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/game_ui.hpp"
#include "game/online/initialize_game.hpp"

namespace game::online {
bool MobileMultiplayer::deployMode = true;
bool MobileMultiplayer::selectionModeMove = false;
bool MobileMultiplayer::camEnabled = true;

// Class-wide values outlive a scene, so a new battle would otherwise begin with the modes of the
// last one. Keep these equal to the initial values above.
void MobileMultiplayer::resetClassWide() {
    deployMode = true;
    selectionModeMove = false;
    camEnabled = true;
}

void MobileMultiplayer::describe(engine::Registry& registry) {
    registry.add<MobileMultiplayer>("MobileMultiplayer")
        .field("moveUnits", &MobileMultiplayer::moveUnits)
        .field("selectUnits", &MobileMultiplayer::selectUnits)
        .field("widestAspect", &MobileMultiplayer::widestAspect)
        .op("MoveCameraButtonDown", &MobileMultiplayer::MoveCameraButtonDown)
        .op("MoveCameraButtonUp", &MobileMultiplayer::MoveCameraButtonUp)
        .op("ToggleDeployMode", &MobileMultiplayer::ToggleDeployMode)
        .op("SwitchSelectionMode", &MobileMultiplayer::SwitchSelectionMode);
}

void MobileMultiplayer::onFirstActive() {
    switchSelectionModeButton = engine().objects().findIncludingInactive("Switch selection mode button");
    buttons = engine().objects().findIncludingInactive("Buttons");
    gameInitializer = engine().objects().findOfType<InitializeGame>();
    gameUI = engine().objects().findOfType<GameUI>();
    ownCastle();
}

// The own castle may reach this scene after the layout (a player taken straight into the battle).
CastleMultiplayer* MobileMultiplayer::ownCastle() {
    // Looks again on each call until the castle exists and then keeps it. The result is null until
    // then, so callers must check it.
    if (!localCastle && CastleMultiplayer::LocalCastle)
        localCastle = CastleMultiplayer::LocalCastle->get<CastleMultiplayer>();
    return localCastle.get();
}

// Press and release share this mapping. An unknown direction gives null, and both ignore it.
bool* MobileMultiplayer::arrow(const std::string& direction) {
    if (direction == "right") return &moveRight;
    if (direction == "left") return &moveLeft;
    if (direction == "up") return &moveUp;
    if (direction == "down") return &moveDown;
    return nullptr;
}

void MobileMultiplayer::MoveCameraButtonDown(const std::string& direction) {
    if (bool* held = arrow(direction)) *held = true;
}

void MobileMultiplayer::MoveCameraButtonUp(const std::string& direction) {
    if (bool* held = arrow(direction)) *held = false;
}

void MobileMultiplayer::ToggleDeployMode() {
    // The mode starts on, so the first press turns it off and the button white; the next turns it
    // on and the button red.
    deployMode = !deployMode;
    engine::SceneObject* deployButton = engine().objects().findIncludingInactive("Deploy units button");
    if (!deployMode) return setColor(deployButton, {1, 1, 1, 1});
    setColor(deployButton, {1, 0, 0, 1});
    // Deploying and selecting exclude each other here, so selection mode is switched only if it is
    // on.
    if (CastleMultiplayer* castle = ownCastle(); castle && castle->selectionMode) castle->ChangeSelectionMode();
}

void MobileMultiplayer::SwitchSelectionMode() {
    // The flag changes even when the button has no image to update.
    selectionModeMove = !selectionModeMove;
    if (auto* image = imageOf(switchSelectionModeButton.get()))
        image->sprite = selectionModeMove ? moveUnits : selectUnits;
}

void MobileMultiplayer::tick() {
    // Each frame: the window may change its size, and the own castle's camera may arrive late.
    framing_.frame(engine(), widestAspect);
    // Scaled by the frame time, so the pan speed does not depend on the frame rate: a speed of 10
    // gives 0.2 in a 0.02 s frame.
    const float distance = camera::CamController::movespeed * engine().time().delta;
    panMainCamera(engine(), arrowSteps(moveRight, moveLeft, moveUp, moveDown, distance));
    if (buttons && buttons->activeSelf() != controlsShown()) buttons->setActive(controlsShown());
}

// The touch buttons hide behind the settings, the start banner and the result panel.
bool MobileMultiplayer::controlsShown() const {
    // A missing banner counts as hidden, but a missing game panel keeps the buttons hidden.
    const engine::SceneObject* banner = gameInitializer ? gameInitializer->startUI.get() : nullptr;
    const engine::SceneObject* panel = gameUI ? gameUI->gamePanel.get() : nullptr;
    return !SettingsMenu::shown() && !(banner && banner->activeSelf()) && panel && panel->activeSelf();
}
}  // namespace game::online
