/*
 * Keeps each behaviour's slot equal to its index in the list, so removal needs no search.
 */
#include "engine/core/moment_list.hpp"

#include <algorithm>

namespace engine {
void MomentList::add(Behaviour& b) {
    slotOf(b) = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(&b);
}

void MomentList::remove(Behaviour& b) {
    std::uint32_t& slot = slotOf(b);
    if (slot == noMomentSlot) return;
    entries_[slot] = nullptr;
    slot = noMomentSlot;
    ++holes_;
}

void MomentList::closeHoles() {
    // With 200 entries, 64 holes stay and 65 are closed, being over a quarter.
    if (holes_ <= 64 || holes_ * 4 <= entries_.size()) return;
    std::erase(entries_, nullptr);
    for (std::size_t i = 0; i < entries_.size(); ++i) slotOf(*entries_[i]) = static_cast<std::uint32_t>(i);
    holes_ = 0;
}
}  // namespace engine
