/*
 * Registers the battle screen's widget references by name and sets which widgets start hidden. It
 * holds no battle logic: other code reaches the widgets through the public references, and showing
 * a hidden one again is left to that code.
 */
#include "game/online/game_ui.hpp"

namespace game::online {
// Each string is the name a reference is registered under, so renaming a member and renaming its
// string are separate changes; data that uses the old string has to follow.
void GameUI::describe(engine::Registry& registry) {
    registry.add<GameUI>("GameUI")
        .field("leftCastleStrengthText", &GameUI::leftCastleStrengthText)
        .field("rightCastleStrengthText", &GameUI::rightCastleStrengthText)
        .field("leftCastleStrengthBar", &GameUI::leftCastleStrengthBar)
        .field("rightCastleStrengthBar", &GameUI::rightCastleStrengthBar)
        .field("battleResultPanel", &GameUI::battleResultPanel)
        .field("battleResultTitle", &GameUI::battleResultTitle)
        .field("battleResultDuration", &GameUI::battleResultDuration)
        .field("battleResultKilledEnemies", &GameUI::battleResultKilledEnemies)
        .field("battleResultKilledAllies", &GameUI::battleResultKilledAllies)
        .field("gamePanel", &GameUI::gamePanel)
        .field("selectionModeLabel", &GameUI::selectionModeLabel)
        .field("goldWarning", &GameUI::goldWarning)
        .field("wrongSideWarnings", &GameUI::wrongSideWarnings)
        .field("characterList", &GameUI::characterList)
        .field("killList", &GameUI::killList)
        .field("killLabel", &GameUI::killLabel)
        .field("button", &GameUI::button)
        .field("goldBar", &GameUI::goldBar)
        .field("goldText", &GameUI::goldText)
        .field("selectionBox", &GameUI::selectionBox)
        .field("selectionCanvas", &GameUI::selectionCanvas)
        .field("selectionButton", &GameUI::selectionButton)
        .field("boxSelectTarget", &GameUI::boxSelectTarget)
        .field("bombLoadingBar", &GameUI::bombLoadingBar)
        .field("bombButton", &GameUI::bombButton)
        .field("bombRange", &GameUI::bombRange);
}

void GameUI::onCreate() {
    // Unset references come out as null here and are skipped, so a scene may leave some of them
    // empty. Hiding bombRange also means that the bomb starts unarmed.
    for (engine::SceneObject* hidden :
         {goldWarning.get(), battleResultPanel.get(), selectionModeLabel.get(), bombRange.get()})
        if (hidden) hidden->setActive(false);
    for (const engine::ObjRef& warning : wrongSideWarnings)
        if (warning) warning->setActive(false);
}
}  // namespace game::online
