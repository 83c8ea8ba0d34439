#pragma once
// Leaving the game for a moment on a desktop: a web address opens in the system's browser, and
// text to share goes to the clipboard (a desktop has no share sheet).
#include <string>
#include <string_view>

namespace desktop {
// Only http and https addresses with a host are opened: anything else (files, programs, other
// schemes) could make the system's handler run something.
bool isWebAddress(std::string_view address);

// Opens a web address with the system's handler; false (logged) when refused or it failed.
bool openWebAddress(const std::string& address);
// Puts the text on the clipboard; false (logged) when there is no clipboard.
bool copyToClipboard(const std::string& text);
}  // namespace desktop
