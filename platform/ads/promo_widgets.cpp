/*
 * Places copies of the card and banner templates, connects their buttons to the services' actions
 * and removes them again. Both kinds go through `placeKept`, which gives an empty reference when
 * nothing can be placed, and callers carry on without a widget. Parts are found by object name, so
 * renaming one in a template silently disconnects its action.
 */
#include "platform/ads/promo_widgets.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_rect.hpp"

namespace platform::ads {
namespace {
// Searches depth first, each child's subtree before the next sibling, and returns the first match.
// The root's own name is not tested.
engine::SceneObject* findBelow(engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* child : root.children()) {
        if (child->name() == name) return child;
        if (engine::SceneObject* found = findBelow(*child, name)) return found;
    }
    return nullptr;
}

void listen(engine::SceneObject& root, const char* name, std::function<void()> action) {
    engine::SceneObject* object = findBelow(root, name);
    engine::ui::Button* button = object ? object->get<engine::ui::Button>() : nullptr;
    if (button && action) button->addListener(std::move(action));
}

// x runs from 0 at the left to 1 at the right and y from 0 at the bottom to 1 at the top, so
// bottomRight is {1, 0}. The centre leaves the switch for the last return.
engine::Vec2 anchorOf(BannerPlacement placement) {
    switch (placement) {
        case BannerPlacement::topCenter:
            return {0.5f, 1};
        case BannerPlacement::topLeft:
            return {0, 1};
        case BannerPlacement::topRight:
            return {1, 1};
        case BannerPlacement::bottomCenter:
            return {0.5f, 0};
        case BannerPlacement::bottomLeft:
            return {0, 0};
        case BannerPlacement::bottomRight:
            return {1, 0};
        case BannerPlacement::center:
            break;
    }
    return {0.5f, 0.5f};
}
}  // namespace

engine::ObjRef PromoWidgets::placeKept(const char* templateName) {
    // Callers must test the result, which is empty here and also after a failed placing below.
    if (!enabled_) return {};
    try {
        engine::SceneObject& root = engine_.place(templateName, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
        root.setKeepAcrossScenes(true);
        return root.ref();
    } catch (const std::exception& e) {
        // Without its template the ad still answers; it is only not seen.
        if (!warned_) engine::logWarn("house ads cannot show \"{}\": {}", templateName, e.what());
        // One flag serves both templates, so each PromoWidgets object warns at most once.
        warned_ = true;
        return {};
    }
}

engine::ObjRef PromoWidgets::placeCard(CardButtons buttons) {
    engine::ObjRef card = placeKept(cardTemplate);
    if (!card) return card;
    listen(*card, "Promo close button", std::move(buttons.close));
    listen(*card, "Promo picture", std::move(buttons.picture));
    return card;
}

engine::ObjRef PromoWidgets::placeBanner(BannerPlacement placement, std::function<void()> clicked) {
    engine::ObjRef banner = placeKept(bannerTemplate);
    if (!banner) return banner;
    if (engine::SceneObject* panel = findBelow(*banner, "Banner panel")) {
        if (auto* rect = panel->get<engine::ui::LayoutRect>()) {
            const engine::Vec2 a = anchorOf(placement);
            // Anchors and pivot share one point, so the panel's matching edge or corner meets that
            // of its parent: at topLeft {0, 1} its top left corner sits in the parent's.
            rect->setAnchors(a, a);
            rect->pivot = a;
            rect->offset = {0, 0};
        }
        if (auto* button = panel->get<engine::ui::Button>(); button && clicked)
            button->addListener(std::move(clicked));
    }
    return banner;
}

// Accepts an empty reference. The caller's own reference is cleared, so its next test for a placed
// widget finds none and a new one can be placed.
void PromoWidgets::remove(engine::ObjRef& widget) {
    if (widget) engine_.objects().remove(*widget);
    widget.reset();
}
}  // namespace platform::ads
