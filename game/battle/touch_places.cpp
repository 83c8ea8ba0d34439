/*
 * Rearranges widgets once, when the component first becomes active. Each entry of `places` is
 * looked up by object name and its layout rectangle overwritten; after that the objects in
 * `hidden` are switched off. The lookups include inactive objects, so a widget that starts out
 * hidden still gets its place.
 */
#include "game/battle/touch_places.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/layout_rect.hpp"

namespace game::battle {
void WidgetPlace::describe(engine::RecordFields<WidgetPlace>& f) {
    f.field("object", &WidgetPlace::object)
        .field("anchor", &WidgetPlace::anchor)
        .field("pivot", &WidgetPlace::pivot)
        .field("offset", &WidgetPlace::offset);
}

void TouchPlaces::describe(engine::Registry& registry) {
    registry.add<TouchPlaces>("TouchPlaces").field("places", &TouchPlaces::places).field("hidden", &TouchPlaces::hidden);
}

void TouchPlaces::onFirstActive() {
    auto& objects = engine().objects();
    for (const WidgetPlace& place : places) {
        engine::SceneObject* o = objects.findIncludingInactive(place.object);
        auto* rect = o ? o->get<engine::ui::LayoutRect>() : nullptr;
        // An absent object and one without a layout rectangle both end here; the remaining places
        // are still applied.
        if (!rect) {
            engine::logWarn("the touch layout has no widget '{}' to move", place.object);
            continue;
        }
        rect->setAnchors(place.anchor, place.anchor);
        rect->pivot = place.pivot;
        rect->offset = place.offset;
    }
    for (const std::string& name : hidden)
        if (engine::SceneObject* o = objects.findIncludingInactive(name)) o->setActive(false);
}
}  // namespace game::battle
