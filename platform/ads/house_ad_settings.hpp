#pragma once
// How this machine's house-ads service behaves. No network is ever used: "offline" makes every
// load fail with a network error, as a device without a connection would see it.
namespace platform::ads {
struct HouseAdSettings {
    double answerDelay = 0.5;  // unscaled seconds before a load, start-up or show answers
    double cardSeconds = 5;    // a promo card left open ends as completed after this long
    bool offline = false;
    bool supported = true;     // false: the first service reports the device as unsupported
    bool showWidgets = false;  // place the card and banners (the window); headless runs leave them out
};
}  // namespace platform::ads
