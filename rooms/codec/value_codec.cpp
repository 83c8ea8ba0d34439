/*
 * Turns values into a tag byte plus payload and back. Incoming runs go through readValues first,
 * which checks each value with skipValue and returns a view of the bytes without building
 * anything. decodeValues and ValueCursor then read that view and rely on the check having been
 * made. Errors in the bytes are recorded in the ByteReader, while a cursor asked for the wrong
 * type or for too many values throws ValueError.
 */
#include "rooms/codec/value_codec.hpp"

#include <string>

#include "rooms/codec/limits.hpp"
#include "rooms/codec/text_rules.hpp"

namespace rooms {
namespace {
void tag(ByteWriter& out, ValueType type) {
    out.u8(static_cast<uint8_t>(type));
}

std::string_view readStringPayload(ByteReader& in) {
    const std::string_view s = in.text(kMaxStringValueBytes);
    if (in.ok() && !isCleanText(s)) in.fail(DecodeError::badText);
    return s;
}

IntList readIntListPayload(ByteReader& in) {
    const std::size_t n = in.length(kMaxIntListLength);
    IntList list;
    // The bytes must be there before anything is reserved, so a claimed length alone cannot cause
    // a large allocation: a length of 3 needs 12 bytes.
    if (!in.ok() || in.remaining() < n * 4) {
        in.fail(DecodeError::truncated);
        return list;
    }
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) list.push_back(in.i32());
    return list;
}

void skipIntListPayload(ByteReader& in) {
    const std::size_t n = in.length(kMaxIntListLength);
    // Any 32-bit pattern is a valid int, so the elements can be passed over in one step.
    in.raw(n * 4);
}

// Valid tags run from 1 to 7 (quat), so 0 and 8 fail the reader. The bad tag is still returned,
// but it matches no case in skipValue or readValue, so no payload is read for it.
ValueType readTag(ByteReader& in) {
    const uint8_t t = in.u8();
    if (in.ok() && (t < 1 || t > static_cast<uint8_t>(ValueType::quat))) in.fail(DecodeError::wrongTag);
    return static_cast<ValueType>(t);
}
}  // namespace

void writeBool(ByteWriter& out, bool v) {
    tag(out, ValueType::boolean);
    out.u8(v ? 1 : 0);
}
void writeInt(ByteWriter& out, int32_t v) {
    tag(out, ValueType::int32);
    out.i32(v);
}
void writeFloat(ByteWriter& out, float v) {
    tag(out, ValueType::float32);
    out.f32(v);
}
void writeString(ByteWriter& out, std::string_view v) {
    tag(out, ValueType::string);
    out.text(v);
}
void writeIntList(ByteWriter& out, std::span<const int32_t> v) {
    tag(out, ValueType::intList);
    // The length counts ints, not bytes: {1, -2, 3} takes 1 + 4 + 12 = 17 bytes with its tag.
    out.i32(static_cast<int32_t>(v.size()));
    for (int32_t x : v) out.i32(x);
}
void writeVec3Payload(ByteWriter& out, Vec3 v) {
    out.f32(v.x);
    out.f32(v.y);
    out.f32(v.z);
}
void writeQuatPayload(ByteWriter& out, Quat v) {
    out.f32(v.x);
    out.f32(v.y);
    out.f32(v.z);
    out.f32(v.w);
}
void writeVec3(ByteWriter& out, Vec3 v) {
    tag(out, ValueType::vec3);
    writeVec3Payload(out, v);
}
void writeQuat(ByteWriter& out, Quat v) {
    tag(out, ValueType::quat);
    writeQuatPayload(out, v);
}

Vec3 readVec3Payload(ByteReader& in) {
    Vec3 v;
    v.x = in.f32();
    v.y = in.f32();
    v.z = in.f32();
    return v;
}

Quat readQuatPayload(ByteReader& in) {
    Quat q;
    q.x = in.f32();
    q.y = in.f32();
    q.z = in.f32();
    q.w = in.f32();
    return q;
}

void writeValue(ByteWriter& out, const Value& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The final else takes Quat, so an alternative added to Value needs a branch of its
            // own before it.
            if constexpr (std::is_same_v<T, bool>)
                writeBool(out, v);
            else if constexpr (std::is_same_v<T, int32_t>)
                writeInt(out, v);
            else if constexpr (std::is_same_v<T, float>)
                writeFloat(out, v);
            else if constexpr (std::is_same_v<T, std::string>)
                writeString(out, v);
            else if constexpr (std::is_same_v<T, IntList>)
                writeIntList(out, v);
            else if constexpr (std::is_same_v<T, Vec3>)
                writeVec3(out, v);
            else
                writeQuat(out, v);
        },
        value);
}

void skipValue(ByteReader& in) {
    switch (readTag(in)) {
        case ValueType::boolean:
            in.boolean();
            break;
        case ValueType::int32:
            in.i32();
            break;
        case ValueType::float32:
            in.f32();
            break;
        case ValueType::string:
            // Read only for its length and text checks; the resulting view is dropped.
            readStringPayload(in);
            break;
        case ValueType::intList:
            skipIntListPayload(in);
            break;
        case ValueType::vec3:
            readVec3Payload(in);
            break;
        case ValueType::quat:
            readQuatPayload(in);
            break;
    }
}

Value readValue(ByteReader& in) {
    switch (readTag(in)) {
        case ValueType::boolean:
            return in.boolean();
        case ValueType::int32:
            return in.i32();
        case ValueType::float32:
            return in.f32();
        case ValueType::string:
            // Copied, so the Value does not depend on the packet's bytes, unlike the view that
            // ValueCursor::readString returns.
            return std::string(readStringPayload(in));
        case ValueType::intList:
            return readIntListPayload(in);
        case ValueType::vec3:
            return readVec3Payload(in);
        case ValueType::quat:
            return readQuatPayload(in);
    }
    // Reached only with a tag outside the enum. The reader already holds the error, so this false
    // carries no meaning.
    return false;
}

ValuesView readValues(ByteReader& in, std::size_t maxCount) {
    ValuesView view;
    view.count = in.u8();
    if (in.ok() && view.count > maxCount) in.fail(DecodeError::oversized);
    // Taken behind the count byte, so view.bytes holds the values alone and writeValues can put
    // the count in front again.
    const std::size_t start = in.position();
    for (std::size_t i = 0; i < view.count && in.ok(); ++i) skipValue(in);
    // A failed run comes back with count 0, so a loop over it does nothing.
    if (!in.ok()) return {};
    view.bytes = in.consumedSince(start);
    return view;
}

void writeValues(ByteWriter& out, std::span<const Value> values) {
    // The count is a single byte, so callers must pass at most 255 values.
    out.u8(static_cast<uint8_t>(values.size()));
    for (const Value& v : values) writeValue(out, v);
}

void writeValues(ByteWriter& out, const ValuesView& values) {
    out.u8(values.count);
    out.raw(values.bytes);
}

void decodeValues(const ValuesView& values, std::vector<Value>& out) {
    out.clear();
    ByteReader in(values.bytes);
    // The reader's state is not looked at here, so the view must come from readValues.
    for (std::size_t i = 0; i < values.count; ++i) out.push_back(readValue(in));
}

// Checks the count before touching the bytes, then consumes the tag. Positions in the messages
// start at 1, so index_ 1 is reported as value 2. After a type mismatch the tag is already
// consumed while index_ has not moved, so the cursor must not be read further.
void ValueCursor::expect(ValueType wanted) {
    if (index_ >= count_) {
        throw ValueError("read of value " + std::to_string(index_ + 1) + " as " + valueTypeName(wanted) +
                         ", but there are only " + std::to_string(count_) + " values");
    }
    const auto actual = static_cast<ValueType>(in_.u8());
    if (actual != wanted) {
        throw ValueError("value " + std::to_string(index_ + 1) + " is " + valueTypeWithArticle(actual) +
                         ", read as " + valueTypeWithArticle(wanted));
    }
    ++index_;
}

bool ValueCursor::readBool() {
    expect(ValueType::boolean);
    return in_.boolean();
}
int32_t ValueCursor::readInt() {
    expect(ValueType::int32);
    return in_.i32();
}
float ValueCursor::readFloat() {
    expect(ValueType::float32);
    return in_.f32();
}
std::string_view ValueCursor::readString() {
    expect(ValueType::string);
    // The text rules were applied when the run was checked and are not repeated. The result points
    // into the run's bytes.
    return in_.text(kMaxStringValueBytes);
}
IntList ValueCursor::readIntList() {
    expect(ValueType::intList);
    return readIntListPayload(in_);
}
Vec3 ValueCursor::readVec3() {
    expect(ValueType::vec3);
    return readVec3Payload(in_);
}
Quat ValueCursor::readQuat() {
    expect(ValueType::quat);
    return readQuatPayload(in_);
}
Value ValueCursor::readAny() {
    // readValue consumes the tag itself, so the count is checked here instead of through expect,
    // which would take the tag first.
    if (index_ >= count_) throw ValueError("read past the last of " + std::to_string(count_) + " values");
    ++index_;
    return readValue(in_);
}
}  // namespace rooms
