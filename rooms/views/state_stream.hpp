#pragma once
// A component that a room view observes: at the stream rate its owner writes, in order, and
// every other peer reads the same values in the same order.
#include "rooms/client/stream_io.hpp"

namespace rooms::views {
class StateStream {
  public:
    virtual ~StateStream() = default;
    virtual void writeState(StreamWriter& out) = 0;
    virtual void readState(StreamReader& in) = 0;
};
}  // namespace rooms::views
