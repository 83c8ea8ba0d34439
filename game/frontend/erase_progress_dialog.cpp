/*
 * Runs the reset dialog as two states of one panel, both set up by show: the question with yes and
 * no, then the confirmation with OK. askToErase opens the first, eraseConfirmed resets the
 * preferences through settings and switches to the second, and closeDialog hides the panel from
 * either.
 */
#include "game/frontend/erase_progress_dialog.hpp"

#include "game/frontend/settings.hpp"

namespace game::frontend {
void EraseProgressDialog::describe(engine::Registry& registry) {
    registry.add<EraseProgressDialog>("EraseProgressDialog")
        .field("settings", &EraseProgressDialog::settings)
        .field("panel", &EraseProgressDialog::panel)
        .field("message", &EraseProgressDialog::message)
        .field("yesButton", &EraseProgressDialog::yesButton)
        .field("noButton", &EraseProgressDialog::noButton)
        .field("okButton", &EraseProgressDialog::okButton)
        .field("questionText", &EraseProgressDialog::questionText)
        .field("doneText", &EraseProgressDialog::doneText)
        .op("askToErase", &EraseProgressDialog::askToErase)
        .op("eraseConfirmed", &EraseProgressDialog::eraseConfirmed)
        .op("closeDialog", &EraseProgressDialog::closeDialog);
}

void EraseProgressDialog::onFirstActive() {
    closeDialog();
}

void EraseProgressDialog::onDisabled() {
    closeDialog();
}

// Exactly one set of buttons is on: asking = true gives yes and no, false gives OK alone. The
// panel is activated last, when its text and buttons are already set.
void EraseProgressDialog::show(const std::string& text, bool asking) {
    if (message) message->text = text;
    if (yesButton) yesButton->setActive(asking);
    if (noButton) noButton->setActive(asking);
    if (okButton) okButton->setActive(!asking);
    if (panel) panel->setActive(true);
}

void EraseProgressDialog::askToErase() {
    show(questionText, true);
}

void EraseProgressDialog::eraseConfirmed() {
    if (settings) settings->DeletePreferences();
    show(doneText, false);
}

void EraseProgressDialog::closeDialog() {
    if (panel) panel->setActive(false);
}
}  // namespace game::frontend
