#pragma once
// Words shared by both ad services: why a request failed, how a full-screen show ended, where a
// banner sits.
#include <string_view>

namespace platform::ads {
enum class AdErrorKind {
    network,
    noFill,
    notReady,
    notInitialised,
    unsupported,
    invalidArgument,
    alreadyShowing,
    internal
};
enum class ShowCompletion { skipped, completed, unknown };
enum class BannerPlacement { topCenter, topLeft, topRight, bottomCenter, bottomLeft, bottomRight, center };

// The names the game writes in its log lines ("NETWORK", "NOT_READY" ...).
std::string_view errorKindName(AdErrorKind kind);
std::string_view completionName(ShowCompletion completion);
}  // namespace platform::ads
