#pragma once
// A component that a room view observes: at the stream rate its owner writes, in order, and
// every other peer reads the same values in the same order. The reader learns who sent the
// update, so that it can take values only from the peer that decides them.
#include "rooms/client/stream_io.hpp"
#include "rooms/views/origin.hpp"

namespace rooms::views {
class StateStream {
  public:
    virtual ~StateStream() = default;
    virtual void writeState(StreamWriter& out) = 0;
    virtual void readState(StreamReader& in, const Origin& from) = 0;
};
}  // namespace rooms::views
