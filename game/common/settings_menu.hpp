#pragma once
// The settings menu's content object in the current battle scene. The settings menu sets it when it
// starts; the battle overlays (minimap, touch buttons) hide while it is shown. Empty in a scene
// without a settings menu.
#include "engine/core/object_ref.hpp"

namespace game {
struct SettingsMenu {
    static engine::ObjRef settingsMenu;
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();

    // The menu's content is on screen.
    static bool shown();
};
}  // namespace game
