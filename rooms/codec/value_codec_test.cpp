/*
 * Tests the codec along three paths: runs encoded and decoded again, typed reads through a cursor,
 * and malformed bytes built by hand. The malformed cases go through readValues alone and each
 * names one exact DecodeError, so they also fix which check comes first. A change in the order of
 * checks can therefore fail a case even though the input is still refused.
 */
#include "rooms/codec/value_codec.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "rooms/codec/limits.hpp"

namespace rooms {
namespace {
std::vector<uint8_t> encodeValues(const std::vector<Value>& values) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    writeValues(out, values);
    // Views and cursors point into these bytes, so each test keeps the vector in a local for as
    // long as it reads.
    return bytes;
}

TEST(ValueCodec, EveryTypeRoundTrips) {
    // Holds every alternative of Value, with edge values such as the smallest int, an empty string
    // and an empty list.
    const std::vector<Value> values = {
        true,
        false,
        int32_t{-7},
        std::numeric_limits<int32_t>::min(),
        2.5f,
        -0.0f,
        std::string("Hälfte"),
        std::string(),
        IntList{1, -2, 3},
        IntList{},
        Vec3{1.5f, -2, 3},
        Quat{0, 0.7071f, 0, 0.7071f},
    };
    const auto bytes = encodeValues(values);
    ByteReader in(bytes);
    const ValuesView view = readValues(in, kMaxCallArgs);
    ASSERT_TRUE(in.ok()) << decodeErrorText(in.error());
    // A skip that moved too few bytes for some type would leave a rest here.
    EXPECT_TRUE(in.atEnd());
    std::vector<Value> decoded;
    decodeValues(view, decoded);
    EXPECT_EQ(decoded, values);
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(typeOf(decoded[i]), typeOf(values[i]));
}

TEST(ValueCodec, CursorReadsInOrderAndNamesWrongTypes) {
    const auto bytes = encodeValues({2.0f, Vec3{1, 2, 3}, true});
    ByteReader in(bytes);
    const ValuesView view = readValues(in, kMaxStreamValues);
    ValueCursor cursor(view);
    EXPECT_EQ(cursor.readFloat(), 2.0f);
    // The message is compared too, which EXPECT_THROW alone would not do. The float was value 1,
    // so the vector is value 2.
    try {
        cursor.readQuat();
        FAIL() << "a vector read as a rotation must throw";
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "value 2 is a vector, read as a rotation");
    }
}

TEST(ValueCodec, CursorRefusesReadsPastTheLastValue) {
    const auto bytes = encodeValues({int32_t{4}});
    ByteReader in(bytes);
    ValueCursor cursor(readValues(in, kMaxStreamValues));
    EXPECT_EQ(cursor.readInt(), 4);
    EXPECT_EQ(cursor.remaining(), 0u);
    // The only value has been read, so the count check throws before the type matters.
    EXPECT_THROW(cursor.readBool(), ValueError);
}

std::vector<uint8_t> le32(int32_t v) {
    std::vector<uint8_t> b(4);
    // Copies the host's byte order, so this gives little-endian bytes on a little-endian machine:
    // 10 becomes 10, 0, 0, 0.
    std::memcpy(b.data(), &v, 4);
    return b;
}

// Joins the parts of a run, such as {1, str} for count and tag, le32(10) for the length and {'a',
// 'b'} for the text.
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Malformed {
    const char* name;
    std::vector<uint8_t> bytes;  // a run of values: count byte, then tagged values
    DecodeError expected;
};

TEST(ValueCodec, MalformedRunsAreRefused) {
    const uint8_t str = static_cast<uint8_t>(ValueType::string);
    const uint8_t list = static_cast<uint8_t>(ValueType::intList);
    const uint8_t flt = static_cast<uint8_t>(ValueType::float32);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<uint8_t> nanBytes(4);
    std::memcpy(nanBytes.data(), &nan, 4);
    // The bytes {2, 2, 1, 0, 0, 0} promise two values: an int (tag 2) holding 1, then a second
    // whose tag is missing. In the broken UTF-8, 0xC3 calls for a continuation byte and 0x28 is
    // none. The oversized cases carry no data behind the length or count, yet must report
    // oversized and not truncated.
    const std::vector<Malformed> cases = {
        {"empty input", {}, DecodeError::truncated},
        {"count without values", {2, 2, 1, 0, 0, 0}, DecodeError::truncated},
        {"int cut short", {1, 2, 1, 0}, DecodeError::truncated},
        {"tag zero", {1, 0}, DecodeError::wrongTag},
        {"tag past the last type", {1, 8, 0}, DecodeError::wrongTag},
        {"bool of 2", {1, 1, 2}, DecodeError::badBool},
        {"negative string length", cat({{1, str}, le32(-1)}), DecodeError::negativeLength},
        {"string longer than allowed", cat({{1, str}, le32(int32_t(kMaxStringValueBytes + 1))}),
         DecodeError::oversized},
        {"string longer than the input", cat({{1, str}, le32(10), {'a', 'b'}}), DecodeError::truncated},
        {"string with a control character", cat({{1, str}, le32(2), {'a', 0x07}}), DecodeError::badText},
        {"string of broken UTF-8", cat({{1, str}, le32(2), {0xC3, 0x28}}), DecodeError::badText},
        {"negative list length", cat({{1, list}, le32(-5)}), DecodeError::negativeLength},
        {"list longer than allowed", cat({{1, list}, le32(int32_t(kMaxIntListLength + 1))}),
         DecodeError::oversized},
        {"list longer than the input", cat({{1, list}, le32(3), le32(1)}), DecodeError::truncated},
        {"NaN float", cat({{1, flt}, nanBytes}), DecodeError::notFinite},
        {"too many values", std::vector<uint8_t>{uint8_t(kMaxCallArgs + 1)}, DecodeError::oversized},
    };
    for (const Malformed& c : cases) {
        // A new reader for each case, so that an error cannot carry over into the next.
        ByteReader in(c.bytes);
        readValues(in, kMaxCallArgs);
        EXPECT_EQ(in.error(), c.expected) << c.name << ": got " << decodeErrorText(in.error());
    }
}
}  // namespace
}  // namespace rooms
