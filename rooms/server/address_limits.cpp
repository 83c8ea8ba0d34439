/*
 * Keeps a locked count per address, where each successful admit must be matched by one release.
 */
#include "rooms/server/address_limits.hpp"

namespace rooms {
bool AddressLimits::admit(uint32_t address) {
    std::lock_guard lock(mutex_);
    std::size_t& count = counts_[address];
    if (perAddress_ != 0 && count >= perAddress_) {
        if (count == 0) counts_.erase(address);
        return false;
    }
    ++count;
    return true;
}

void AddressLimits::release(uint32_t address) {
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(address);
    if (it == counts_.end()) return;
    // Erasing at zero keeps the map no larger than the set of connected addresses.
    if (--it->second == 0) counts_.erase(it);
}
}  // namespace rooms
