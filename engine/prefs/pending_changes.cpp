/*
 * Keeps the newest unsaved change of each key and the number of the latest unsaved erase of all
 * keys, under one mutex.
 */
#include "engine/prefs/pending_changes.hpp"

namespace engine {
void PendingChanges::add(std::uint64_t number, const PreferenceChange& change) {
    std::lock_guard lock(mutex_);
    switch (change.kind) {
        case PreferenceChange::Kind::set:
            byKey_[change.key] = {number, change.value};
            return;
        case PreferenceChange::Kind::remove:
            byKey_[change.key] = {number, std::nullopt};
            return;
        case PreferenceChange::Kind::eraseAll:
            // Older entries are void after an erase, so what byKey_ holds is newer than the erase
            // and wins in find.
            byKey_.clear();
            eraseAll_ = number;
            return;
    }
}

void PendingChanges::retire(std::uint64_t number, const PreferenceChange& change) {
    std::lock_guard lock(mutex_);
    if (change.kind == PreferenceChange::Kind::eraseAll) {
        if (eraseAll_ == number) eraseAll_.reset();
        return;
    }
    const auto it = byKey_.find(change.key);
    // If a key was queued as 5 and again as 7, retiring 5 leaves the entry of 7 in place.
    if (it != byKey_.end() && it->second.number == number) byKey_.erase(it);
}

PendingChanges::Found PendingChanges::find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) return {eraseAll_ ? Found::State::removed : Found::State::notPending, {}};
    if (!it->second.value) return {Found::State::removed, {}};
    return {Found::State::value, *it->second.value};
}
}  // namespace engine
