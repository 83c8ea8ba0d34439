/*
 * Refills on demand: each take first credits the time since the last one, up to the burst, then
 * spends.
 */
#include "rooms/server/token_bucket.hpp"

#include <algorithm>

namespace rooms {
bool TokenBucket::take(double amount, double now) {
    if (last_ >= 0 && now > last_) tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
    last_ = std::max(last_, now);
    if (tokens_ < amount) return false;
    tokens_ -= amount;
    return true;
}
}  // namespace rooms
