#pragma once
// Leaving the game for a moment on a desktop: a web address opens in the system's browser, and
// text to share becomes a mail draft and goes to the clipboard (a desktop has no share sheet).
#include <string>
#include <string_view>

namespace desktop {
// Only http and https addresses with a host are opened: anything else (files, programs, other
// schemes) could make the system's handler run something.
bool isWebAddress(std::string_view address);

// Opens a web address with the system's handler; false (logged) when refused or it failed.
bool openWebAddress(const std::string& address);
// A mail draft address with the subject and body, every byte but letters, digits and "-._~"
// percent-encoded, so that nothing in the text can change what the address does.
std::string mailDraftAddress(const std::string& subject, const std::string& body);
// Opens a mail draft with the system's mail program; false (logged) when it failed.
bool openMailDraft(const std::string& subject, const std::string& body);
// Puts the text on the clipboard; false (logged) when there is no clipboard.
bool copyToClipboard(const std::string& text);
}  // namespace desktop
