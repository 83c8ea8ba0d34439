/*
 * Hands fleet answers to workers through one box per worker under a shared lock; a count of all
 * undelivered answers lets take skip the lock while nothing is waiting.
 */
#include "rooms/server/fleet_link.hpp"

namespace rooms {
void FleetMail::post(FleetAnswer answer) {
    std::lock_guard lock(mutex_);
    boxes_[std::size_t(answer.worker)].push_back(std::move(answer));
    pending_.fetch_add(1, std::memory_order_release);
}

std::vector<FleetAnswer> FleetMail::take(int worker) {
    std::vector<FleetAnswer> mail;
    if (pending_.load(std::memory_order_acquire) == 0) return mail;
    std::lock_guard lock(mutex_);
    mail.swap(boxes_[std::size_t(worker)]);
    pending_.fetch_sub(int(mail.size()), std::memory_order_relaxed);
    return mail;
}
}  // namespace rooms
