#pragma once
// The changes the game made that the file may not hold yet, so that reads see them at once.
// Shared between the game's thread (which adds and reads) and the writer's (which retires what it
// committed); each change carries the number it was queued under.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/preference_change.hpp"

namespace engine {
class PendingChanges {
  public:
    // What a read of `key` finds among the pending changes.
    struct Found {
        enum class State { notPending, removed, value } state = State::notPending;
        PreferenceChange::Value value;
    };

    void add(std::uint64_t number, const PreferenceChange& change);
    // The writer committed change `number`: unless a later change overrides it, the file now answers.
    void retire(std::uint64_t number, const PreferenceChange& change);
    Found find(std::string_view key) const;

  private:
    struct Entry {
        std::uint64_t number;
        std::optional<PreferenceChange::Value> value;  // none: removed
    };
    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> byKey_;
    std::optional<std::uint64_t> eraseAll_;  // an erase of every key waits: the file's keys are gone
};
}  // namespace engine
