/*
 * Turns the ad enumerations into fixed upper-case words through switches without a default, so
 * compilers can warn when a new enumerator is not handled.
 */
#include "platform/ads/ad_kinds.hpp"

namespace platform::ads {
std::string_view errorKindName(AdErrorKind kind) {
    switch (kind) {
        case AdErrorKind::network:
            return "NETWORK";
        case AdErrorKind::noFill:
            return "NO_FILL";
        case AdErrorKind::notReady:
            return "NOT_READY";
        case AdErrorKind::notInitialised:
            return "NOT_INITIALISED";
        case AdErrorKind::unsupported:
            return "UNSUPPORTED";
        case AdErrorKind::invalidArgument:
            return "INVALID_ARGUMENT";
        case AdErrorKind::alreadyShowing:
            return "ALREADY_SHOWING";
        // Leaves the switch for the shared return below, which also answers for a value outside
        // the enumeration.
        case AdErrorKind::internal:
            break;
    }
    return "INTERNAL";
}

std::string_view completionName(ShowCompletion completion) {
    switch (completion) {
        case ShowCompletion::skipped:
            return "SKIPPED";
        case ShowCompletion::completed:
            return "COMPLETED";
        // Shares the final return with values outside the enumeration.
        case ShowCompletion::unknown:
            break;
    }
    return "UNKNOWN";
}
}  // namespace platform::ads
