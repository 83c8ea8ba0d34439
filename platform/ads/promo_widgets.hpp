#pragma once
// The house ads on screen: the full-screen promo card and the banner, copied from the templates
// "House promo card" and "House banner" and kept across scene loads while they show. With
// widgets off (headless runs) nothing is placed; the services answer all the same.
#include <functional>

#include "engine/core/engine.hpp"
#include "platform/ads/ad_kinds.hpp"

namespace platform::ads {
class PromoWidgets {
  public:
    static constexpr const char* cardTemplate = "House promo card";
    static constexpr const char* bannerTemplate = "House banner";

    PromoWidgets(engine::Engine& engine, bool enabled) : engine_(engine), enabled_(enabled) {}

    struct CardButtons {
        std::function<void()> close;    // "Promo close button"
        std::function<void()> picture;  // "Promo picture"
    };
    // The card's root, or empty when widgets are off or the template cannot be placed.
    engine::ObjRef placeCard(CardButtons buttons);
    // The banner's root, its panel ("Banner panel") anchored at the placement.
    engine::ObjRef placeBanner(BannerPlacement placement, std::function<void()> clicked);
    void remove(engine::ObjRef& widget);

  private:
    engine::ObjRef placeKept(const char* templateName);

    engine::Engine& engine_;
    bool enabled_;
    bool warned_ = false;
};
}  // namespace platform::ads
