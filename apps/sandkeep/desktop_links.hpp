#pragma once
// The menus' web addresses and share requests, reaching the desktop: the browser and the clipboard.
namespace sandkeep {
void installDesktopLinks();
}
