#pragma once
// The online battle screen: every widget the castle controllers write, named once in the scene.
// Hints, the result panel and the bomb's aiming light start hidden.
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"

namespace game::online {
class GameUI : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // Castle strengths: own on the left, the other's on the right.
    engine::Ref<engine::ui::Label> leftCastleStrengthText, rightCastleStrengthText;
    engine::Ref<engine::ui::Image> leftCastleStrengthBar, rightCastleStrengthBar;
    // The result panel (its image takes the win or loss colour) and its figures.
    engine::ObjRef battleResultPanel;
    engine::ObjRef battleResultTitle;  // with a label: "VICTORY" or "DEFEAT"
    engine::Ref<engine::ui::Label> battleResultDuration, battleResultKilledEnemies, battleResultKilledAllies;
    engine::ObjRef gamePanel;  // the battle controls, hidden at the end
    // Hints.
    engine::ObjRef selectionModeLabel;
    engine::ObjRef goldWarning;
    std::vector<engine::ObjRef> wrongSideWarnings;  // 1: the castle on the negative-x side; 0: the other
    // Troop buttons and kill lines.
    engine::ObjRef characterList;  // parent of the troop buttons
    engine::ObjRef killList;       // parent of the kill lines
    engine::TemplateRef killLabel;  // one kill line, with a label
    engine::TemplateRef button;     // one troop button: image, outline, label
    // Gold.
    engine::Ref<engine::ui::Image> goldBar;
    engine::Ref<engine::ui::Label> goldText;
    // Box selection and move orders.
    engine::Ref<engine::ui::Image> selectionBox;
    engine::Ref<engine::ui::Canvas> selectionCanvas;
    engine::Ref<engine::ui::Image> selectionButton;  // with a button; red while selection mode is on
    engine::ObjRef boxSelectTarget;                   // marks the point of the last move order
    // The bomb.
    engine::Ref<engine::ui::Image> bombLoadingBar;
    engine::Ref<engine::ui::Button> bombButton;
    engine::ObjRef bombRange;  // the aiming light; shown means the bomb is armed

    void onCreate() override;
};
}  // namespace game::online
