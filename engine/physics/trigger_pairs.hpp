#pragma once
// Trigger volumes and what touches them: the pairs touching after a step, compared with the step
// before, give the entries. Pairs are keyed by shape ids, which are never reused.
#include <cstdint>
#include <vector>

#include "engine/core/object_ref.hpp"

class btDispatcher;

namespace engine {
class TriggerPairs {
  public:
    struct Entry {
        ObjRef first;
        ObjRef second;
    };

    TriggerPairs();
    // Reads the contacts of the last step; entries() then holds the pairs that began touching.
    void update(btDispatcher& dispatcher);
    const std::vector<Entry>& entries() const { return entries_; }
    void clear();

  private:
    struct Pair {
        std::uint64_t key;
        ObjRef first;
        ObjRef second;
    };
    std::vector<Pair> touching_;
    std::vector<std::uint64_t> before_;
    std::vector<std::uint64_t> now_;
    std::vector<Entry> entries_;
};
}  // namespace engine
