#pragma once
// Connections per IP address, across every host of the server: one address may not take every
// slot. Counted on connect and disconnect only, so the lock is never taken per message.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace rooms {
class AddressLimits {
  public:
    explicit AddressLimits(std::size_t perAddress) : perAddress_(perAddress) {}

    // Counts one more connection from `address`; false (and not counted) when it would pass the
    // limit.
    bool admit(uint32_t address);
    void release(uint32_t address);

  private:
    std::mutex mutex_;
    std::size_t perAddress_;  // 0: no limit
    std::unordered_map<uint32_t, std::size_t> counts_;
};
}  // namespace rooms
