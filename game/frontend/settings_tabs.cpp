/*
 * Remembers the four tabs with the colours they hold at find(), so that mark() can light one and
 * give the others their own colours back. find() must therefore run before the first mark().
 */
#include "game/frontend/settings_tabs.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"

namespace game::frontend {
void SettingsTabs::find(engine::ObjectStore& objects) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        Tab& tab = tabs_[i];
        tab.object = objects.find(names[i]);
        // A tab missing from the scene keeps an empty reference, which mark() skips.
        if (!tab.object) continue;
        if (auto* image = tab.object->get<engine::ui::Image>()) tab.face = image->color;
        if (auto* label = tab.object->getInChildren<engine::ui::Label>(true)) tab.caption = label->color;
    }
}

void SettingsTabs::mark(std::size_t shown) {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        engine::SceneObject* tab = tabs_[i].object.get();
        if (!tab) continue;
        const bool on = i == shown;
        if (auto* image = tab->get<engine::ui::Image>()) image->color = on ? lit : tabs_[i].face;
        if (auto* label = tab->getInChildren<engine::ui::Label>(true)) label->color = on ? litCaption : tabs_[i].caption;
    }
}
}  // namespace game::frontend
