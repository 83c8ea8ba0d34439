#pragma once
// Tagged values on the wire: one tag byte (ValueType) and the payload.
#include <span>
#include <string_view>
#include <vector>

#include "rooms/codec/bytes.hpp"
#include "rooms/codec/values.hpp"

namespace rooms {
void writeValue(ByteWriter& out, const Value& value);
void writeBool(ByteWriter& out, bool v);
void writeInt(ByteWriter& out, int32_t v);
void writeFloat(ByteWriter& out, float v);
void writeString(ByteWriter& out, std::string_view v);
void writeIntList(ByteWriter& out, std::span<const int32_t> v);
void writeVec3(ByteWriter& out, Vec3 v);
void writeQuat(ByteWriter& out, Quat v);

// Payloads without a tag, shared by fields of fixed type (positions, rotations).
void writeVec3Payload(ByteWriter& out, Vec3 v);
void writeQuatPayload(ByteWriter& out, Quat v);
Vec3 readVec3Payload(ByteReader& in);
Quat readQuatPayload(ByteReader& in);

// Checks one tagged value and moves past it without building it.
void skipValue(ByteReader& in);
Value readValue(ByteReader& in);

// A run of tagged values that has been checked: a u8 count followed by the values.
struct ValuesView {
    uint8_t count = 0;
    Bytes bytes;  // the values, without the count
};
ValuesView readValues(ByteReader& in, std::size_t maxCount);
void writeValues(ByteWriter& out, std::span<const Value> values);
void writeValues(ByteWriter& out, const ValuesView& values);
void decodeValues(const ValuesView& values, std::vector<Value>& out);

// Typed reads from a checked run of values, in order. Asking for the wrong type or for more
// values than there are throws ValueError naming the position and both types.
class ValueCursor {
  public:
    explicit ValueCursor(const ValuesView& values) : in_(values.bytes), count_(values.count) {}

    bool readBool();
    int32_t readInt();
    float readFloat();
    std::string_view readString();
    IntList readIntList();
    Vec3 readVec3();
    Quat readQuat();
    Value readAny();

    std::size_t remaining() const { return count_ - index_; }
    std::size_t index() const { return index_; }

  private:
    void expect(ValueType wanted);
    ByteReader in_;
    std::size_t count_;
    std::size_t index_ = 0;
};
}  // namespace rooms
