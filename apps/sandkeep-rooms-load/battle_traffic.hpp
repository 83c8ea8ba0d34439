#pragma once
// The messages of a synthetic battle: the call each peer sends at every send, and the master's
// stream batch of its castle and units. Each carries its send time in microseconds, which the
// receiver reads back to measure the relay.
#include <cstdint>
#include <vector>

#include "rooms/codec/bytes.hpp"
#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/values.hpp"

namespace rooms::load {
class BattleSender {
  public:
    // The set-up after joining: the master's castle and both sides' units, or the client's castle.
    void setUp(std::vector<uint8_t>& out, bool master, int units) const;
    // The call of one send: the master's to the others, the client's to the master.
    void call(std::vector<uint8_t>& out, bool master, int32_t stamp);
    // The master's batch: castle and units; returns the entries written.
    std::size_t stream(std::vector<uint8_t>& out, int units, int32_t stamp);

    uint32_t roomId = 0;
    int32_t actor = 1;  // this peer's in the room; its views' ids come from it
    int tick = 0;

  private:
    uint32_t sequence_ = 0;
    std::vector<Value> args_ = {Vec3{1, 0, 2}, int32_t{0}};
};

int32_t callSentAt(const wire::Call& call);
// The send time in a batch's first entry (the castle's), or -1.
int32_t streamSentAt(Bytes entries, std::size_t count);
}  // namespace rooms::load
