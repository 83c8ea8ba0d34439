#pragma once
// Trigger volumes and what touches them: the pairs touching after a step, compared with the step
// before, give the entries. Pairs are keyed by shape ids, which are never reused.
#include <cstdint>
#include <vector>

#include "engine/core/object_ref.hpp"

class btDispatcher;

namespace engine {
class SceneObject;

class TriggerPairs {
  public:
    struct Entry {
        ObjRef first;
        ObjRef second;
    };

    // Whether an object may hear of an entry now.
    using Ready = bool (*)(const SceneObject& object);

    TriggerPairs();
    // Reads the contacts of the last step; entries() then holds the pairs that began touching and
    // whose objects are both ready. A pair that is not ready stays new until it is.
    void update(btDispatcher& dispatcher, Ready ready);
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
