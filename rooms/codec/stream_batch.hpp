#pragma once
// The entries of a state-stream batch: for each view, its id and the values its observed
// components wrote, in order. Both directions of the wire carry entries in this layout.
#include <cstdint>
#include <vector>

#include "rooms/codec/bytes.hpp"
#include "rooms/codec/value_codec.hpp"

namespace rooms {
struct StreamEntry {
    int32_t viewId = 0;
    ValuesView values;
    Bytes raw;  // the whole entry as on the wire, for relaying it unchanged
};

// Checks `count` entries and returns their bytes; on failure the reader holds the error.
Bytes readStreamEntries(ByteReader& in, std::size_t count);
// Reads a batch's entry count, refuses more than kMaxStreamEntries, then reads the entries.
Bytes readCountedStreamEntries(ByteReader& in, std::uint16_t& count);

// Walks entries that readStreamEntries has checked.
class StreamEntryCursor {
  public:
    StreamEntryCursor(Bytes entries, std::size_t count) : in_(entries), left_(count) {}
    bool next(StreamEntry& out);

  private:
    ByteReader in_;
    std::size_t left_;
};

// Appends entries to a batch under construction. An entry into which nothing was written is
// taken back, so a view that has nothing to say sends nothing.
class StreamEntryWriter {
  public:
    explicit StreamEntryWriter(std::vector<uint8_t>& out) : out_(out) {}

    void beginEntry(int32_t viewId);
    void valueWritten() { ++entryValues_; }
    // Returns false (and takes the entry back) when nothing was written.
    bool endEntry();
    // Takes back the entry begun last, whatever was written into it.
    void cancelEntry() {
        out_.resize(entryStart_);
        entryValues_ = 0;
    }
    std::size_t entryValues() const { return entryValues_; }
    std::size_t entries() const { return entries_; }

  private:
    std::vector<uint8_t>& out_;
    std::size_t entryStart_ = 0;
    std::size_t entryValues_ = 0;
    std::size_t entries_ = 0;
};
}  // namespace rooms
