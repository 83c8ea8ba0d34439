#pragma once
// What an observed component writes into, and reads from, its view's state stream. Values are
// typed on the wire; the reader must ask for the same types in the same order.
#include <span>
#include <string_view>
#include <vector>

#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/value_codec.hpp"

namespace rooms {
class StreamWriter {
  public:
    StreamWriter(std::vector<uint8_t>& batch, StreamEntryWriter& entries) : out_(batch), entries_(entries) {}

    void writeBool(bool v);
    void writeInt(int32_t v);
    void writeFloat(float v);
    void writeString(std::string_view v);
    void writeIntList(std::span<const int32_t> v);
    void writeVec3(Vec3 v);
    void writeQuat(Quat v);
    void write(const Value& v);
    std::size_t written() const { return entries_.entryValues(); }

  private:
    void count();  // throws ValueError past kMaxStreamValues
    ByteWriter out_;
    StreamEntryWriter& entries_;
};

class StreamReader {
  public:
    explicit StreamReader(const ValuesView& values) : cursor_(values) {}

    bool readBool() { return cursor_.readBool(); }
    int32_t readInt() { return cursor_.readInt(); }
    float readFloat() { return cursor_.readFloat(); }
    std::string_view readString() { return cursor_.readString(); }
    IntList readIntList() { return cursor_.readIntList(); }
    Vec3 readVec3() { return cursor_.readVec3(); }
    Quat readQuat() { return cursor_.readQuat(); }
    Value read() { return cursor_.readAny(); }
    std::size_t remaining() const { return cursor_.remaining(); }

  private:
    ValueCursor cursor_;
};
}  // namespace rooms
