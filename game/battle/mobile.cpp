/*
 * Turns touch button presses into camera movement and into the modes that decide what a tap on the
 * field does. Arrow presses only set or clear held flags; each tick reads them, pans the main
 * camera, and then shows or hides the button group. The modes are class-wide, so other battle code
 * can read and change them without holding this object. Buttons are looked up by name, with
 * inactive ones included, because the group spends part of the battle hidden.
 */
#include "game/battle/mobile.hpp"

#include "engine/ui/image.hpp"
#include "game/camera/cam_controller.hpp"
#include "game/battle/character_manager.hpp"
#include "game/battle/manager.hpp"
#include "game/common/camera_arrows.hpp"
#include "game/common/widgets.hpp"
#include "game/common/settings_menu.hpp"

namespace game::battle {
bool Mobile::camEnabled = true;
bool Mobile::deployMode = true;
bool Mobile::selectionModeMove = false;

void Mobile::resetClassWide() {
    camEnabled = true;
    deployMode = true;
    selectionModeMove = false;
}

void Mobile::describe(engine::Registry& registry) {
    registry.add<Mobile>("Mobile")
        .field("moveUnits", &Mobile::moveUnits)
        .field("selectUnits", &Mobile::selectUnits)
        .op("moveCameraButtonDown", &Mobile::moveCameraButtonDown)
        .op("moveCameraButtonUp", &Mobile::moveCameraButtonUp)
        .op("toggleDeployMode", &Mobile::toggleDeployMode)
        .op("switchSelectionMode", &Mobile::switchSelectionMode)
        .op("showHideTroopCards", &Mobile::showHideTroopCards);
}

void Mobile::onFirstActive() {
    switchSelectionModeButton = engine().objects().findIncludingInactive("Switch selection mode button");
    buttons = engine().objects().findIncludingInactive("Buttons");
    showTapMode();  // the mode carries over from the previous battle; so does its picture
}

void Mobile::showTapMode() {
    // Does nothing when the button is missing or has no image.
    if (auto* image = imageOf(switchSelectionModeButton.get()))
        image->sprite = selectionModeMove ? moveUnits : selectUnits;
}

// Matches the lower-case word exactly; anything else, such as "Right", gives null, and the press
// or release is then ignored.
bool* Mobile::flagFor(const std::string& direction) {
    if (direction == "right") return &moveRight;
    if (direction == "left") return &moveLeft;
    if (direction == "up") return &moveUp;
    if (direction == "down") return &moveDown;
    return nullptr;
}

void Mobile::moveCameraButtonDown(const std::string& direction) {
    if (bool* flag = flagFor(direction)) *flag = true;
}

void Mobile::moveCameraButtonUp(const std::string& direction) {
    if (bool* flag = flagFor(direction)) *flag = false;
}

engine::Vec2 Mobile::arrowSteps(float distance) const {
    return game::arrowSteps(moveRight, moveLeft, moveUp, moveDown, distance);
}

bool Mobile::panelCoversBattle() {
    // A start menu that has not been set counts as not shown.
    const bool startShown = Manager::StartMenu && Manager::StartMenu->activeSelf();
    return startShown || Manager::victory || Manager::gameOver || SettingsMenu::shown();
}

void Mobile::toggleDeployMode() {
    deployMode = !deployMode;
    engine::SceneObject* deployButton = engine().objects().findIncludingInactive("Deploy units button");
    if (deployMode) {
        setColor(deployButton, {1, 0, 0, 1});
        // selectCharacters() flips selection, so it is called only while selection is on. Called
        // with selection off it would turn selection on, and deploy mode off again.
        if (CharacterManager::selectionMode)
            engine().objects().find("Manager")->get<CharacterManager>()->selectCharacters();
    } else {
        setColor(deployButton, {1, 1, 1, 1});
        // Leaving deploy mode sets the flag even if something else had cleared it.
        camEnabled = true;
    }
}

void Mobile::switchSelectionMode() {
    selectionModeMove = !selectionModeMove;
    showTapMode();
}

void Mobile::showHideTroopCards() {
    if (engine::SceneObject* manager = engine().objects().find("Manager"))
        if (auto* battle = manager->get<Manager>()) battle->showHideUnits();
}

void Mobile::tick() {
    moveCamera();
    // Worked out afresh each tick, so no panel has to tell the buttons when it opens or closes.
    if (buttons) buttons->setActive(!panelCoversBattle());
}

void Mobile::moveCamera() {
    // Scaling by the frame time keeps the pace independent of the frame rate: speed 10 over a
    // frame of 1/60 second gives a step of about 0.17.
    panMainCamera(engine(), arrowSteps(camera::CamController::movespeed * engine().time().delta));
}
}  // namespace game::battle
