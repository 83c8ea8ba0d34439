#pragma once
// Messages shaped like an online battle's: a call with a point and a troop index, and a
// stream batch of the master client's castle and units.
#include <vector>

#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms::bench {
inline std::vector<uint8_t> battleCall(int32_t viewId) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    const Value args[] = {Vec3{12.5f, 0.25f, -3}, int32_t{2}};
    wire::encodeCall(out, viewId, Target::master, "ClientSpawn", args);
    return bytes;
}

inline std::vector<uint8_t> battleStream(uint32_t roomId, int units) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    const std::size_t countAt = wire::beginStreamBatch(out, roomId, 1);
    StreamEntryWriter entries(bytes);
    for (int u = 0; u < units; ++u) {
        entries.beginEntry(makeViewId(1, 2 + u));
        writeFloat(out, 100.f);
        writeVec3(out, {float(u), 0, 3});
        writeQuat(out, {0, 0.7071f, 0, 0.7071f});
        writeBool(out, u % 3 == 0);
        for (int v = 0; v < 4; ++v) entries.valueWritten();
        entries.endEntry();
    }
    wire::setEntryCount(bytes, countAt, entries.entries());
    return bytes;
}
}  // namespace rooms::bench
