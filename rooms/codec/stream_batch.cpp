/*
 * Checks a batch's entries as they arrive and builds or walks entries in that same layout: an i32
 * view id, a u8 value count, then the tagged values.
 */
#include "rooms/codec/stream_batch.hpp"

#include "rooms/codec/limits.hpp"

namespace rooms {
Bytes readStreamEntries(ByteReader& in, std::size_t count) {
    const std::size_t start = in.position();
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        in.i32();
        readValues(in, kMaxStreamValues);
    }
    // One bad entry drops the whole run, including the good entries before it.
    if (!in.ok()) return {};
    return in.consumedSince(start);
}

Bytes readCountedStreamEntries(ByteReader& in, std::uint16_t& count) {
    count = in.u16();
    if (in.ok() && count > kMaxStreamEntries) in.fail(DecodeError::oversized);
    return readStreamEntries(in, count);
}

bool StreamEntryCursor::next(StreamEntry& out) {
    if (left_ == 0) return false;
    --left_;
    const std::size_t start = in_.position();
    out.viewId = in_.i32();
    out.values = readValues(in_, kMaxStreamValues);
    out.raw = in_.consumedSince(start);
    return in_.ok();
}

void StreamEntryWriter::beginEntry(int32_t viewId) {
    entryStart_ = out_.size();
    entryValues_ = 0;
    ByteWriter w(out_);
    w.i32(viewId);
    w.u8(0);  // value count, set by endEntry
}

bool StreamEntryWriter::endEntry() {
    if (entryValues_ == 0) {
        out_.resize(entryStart_);
        return false;
    }
    // The count sits behind the four id bytes: an entry begun at offset 10 has it at 14.
    out_[entryStart_ + 4] = static_cast<uint8_t>(entryValues_);
    ++entries_;
    return true;
}
}  // namespace rooms
