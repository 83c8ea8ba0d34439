#pragma once
// The settings menu's reset asks first: "Erase all progress?" with yes and no, since it takes
// the level progress, gems and unlocked units with it; after yes it says that it was done.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"

namespace game::frontend {
class Settings;

class EraseProgressDialog : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // Scene settings.
    engine::Ref<Settings> settings;           // whose reset runs after yes
    engine::ObjRef panel;                      // the dialog, hidden until asked
    engine::Ref<engine::ui::Label> message;    // the question, then the confirmation
    engine::ObjRef yesButton, noButton, okButton;
    std::string questionText = "Erase all progress?";
    std::string doneText = "All progress erased.";

    void onFirstActive() override;
    // The menu closing closes the dialog too, so the next opening starts without it.
    void onDisabled() override;

    // Bound to the reset button and the dialog's buttons.
    void askToErase();
    void eraseConfirmed();
    void closeDialog();

  private:
    void show(const std::string& text, bool asking);
};
}  // namespace game::frontend
