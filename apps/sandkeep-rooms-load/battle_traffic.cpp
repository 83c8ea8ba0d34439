/*
 * Builds the packets of a synthetic battle and reads the send time back out of them. A sender
 * announces its castle and units once with setUp, then repeats call and, for the master, stream;
 * both tag their message with the caller's stamp. callSentAt and streamSentAt rely on the exact
 * order in which those two write their values, so one side can change only together with the
 * other.
 */
#include "apps/sandkeep-rooms-load/battle_traffic.hpp"

#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms::load {
void BattleSender::setUp(std::vector<uint8_t>& bytes, bool master, int units) const {
    ByteWriter out(bytes);
    if (master) {
        wire::encode(out, wire::ClientMessage{
                              wire::Instantiate{makeViewId(actor, 1), "castle", {8, 0, 0}, {0, 1, 0, 0}}});
        // View 1 is the castle and the units follow from 2, the numbering stream uses too; units =
        // 3 gives ids 2 to 7.
        for (int u = 0; u < 2 * units; ++u)
            wire::encode(out, wire::ClientMessage{
                                  wire::Instantiate{makeViewId(actor, 2 + u), "knight", {float(u), 0, 0}, {}}});
    } else {
        wire::encode(out, wire::ClientMessage{wire::Instantiate{makeViewId(actor, 1), "castle", {-8, 0, 0}, {}}});
    }
}

void BattleSender::call(std::vector<uint8_t>& bytes, bool master, int32_t stamp) {
    args_[1] = stamp;
    ByteWriter out(bytes);
    if (master)
        wire::encodeCall(out, makeViewId(actor, 1), Target::others, "SetLocalState", args_);
    else
        wire::encodeCall(out, makeViewId(actor, 1), Target::master, "ClientSpawn", args_);
}

std::size_t BattleSender::stream(std::vector<uint8_t>& bytes, int units, int32_t stamp) {
    ByteWriter out(bytes);
    // The count is not known yet, so its place is kept here and filled in once the entries are
    // written.
    const std::size_t countAt = wire::beginStreamBatch(out, roomId, ++sequence_);
    StreamEntryWriter entries(bytes);
    entries.beginEntry(makeViewId(actor, 1));
    writeFloat(out, 1000.f);
    writeFloat(out, 1000.f);
    writeInt(out, stamp);
    for (int i = 0; i < 3; ++i) entries.valueWritten();
    entries.endEntry();
    for (int u = 0; u < 2 * units; ++u) {
        entries.beginEntry(makeViewId(actor, 2 + u));
        writeFloat(out, 100.f);
        writeVec3(out, {float(u), 0, float(tick % 50)});
        writeQuat(out, {0, 0.7071f, 0, 0.7071f});
        writeBool(out, (u + tick) % 3 == 0);
        int values = 4;
        if (u % 4 == 0) {  // archers also stream their arrow force
            writeVec3(out, {0, 3, 9});
            ++values;
        }
        // Has to match the values written above: four, or five for every fourth unit.
        for (int v = 0; v < values; ++v) entries.valueWritten();
        entries.endEntry();
    }
    wire::setEntryCount(bytes, countAt, entries.entries());
    return entries.entries();
}

int32_t callSentAt(const wire::Call& call) {
    ValueCursor args(call.args);
    args.readVec3();
    return args.readInt();
}

int32_t streamSentAt(Bytes entries, std::size_t count) {
    StreamEntryCursor cursor(entries, count);
    StreamEntry castle;
    if (!cursor.next(castle)) return -1;
    ValueCursor values(castle.values);
    values.readFloat();
    values.readFloat();
    return values.readInt();
}
}  // namespace rooms::load
