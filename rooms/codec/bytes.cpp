/*
 * Writes and reads integers byte by byte, lowest byte first, so the format does not depend on the
 * machine's byte order. Every read goes through take(), and after the first error reads return
 * zero or empty values and the position stays put.
 */
#include "rooms/codec/bytes.hpp"

#include <bit>
#include <cmath>

namespace rooms {
void ByteWriter::u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) u8(static_cast<uint8_t>(v >> shift));
}

void ByteWriter::u64(uint64_t v) {
    u32(static_cast<uint32_t>(v));
    u32(static_cast<uint32_t>(v >> 32));
}

void ByteWriter::f32(float v) {
    u32(std::bit_cast<uint32_t>(v));
}

void ByteWriter::text(std::string_view s) {
    i32(static_cast<int32_t>(s.size()));
    raw(Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

// pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could for a huge n.
bool ByteReader::take(std::size_t n) {
    if (!ok()) return false;
    if (in_.size() - pos_ < n) {
        fail(DecodeError::truncated);
        return false;
    }
    return true;
}

uint8_t ByteReader::u8() {
    if (!take(1)) return 0;
    return in_[pos_++];
}

uint16_t ByteReader::u16() {
    if (!take(2)) return 0;
    const auto v = static_cast<uint16_t>(in_[pos_] | (in_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t ByteReader::u32() {
    if (!take(4)) return 0;
    uint32_t v = 0;
    // Starts from the highest byte: 2C 01 00 00 becomes 0x12C, which is 300.
    for (int i = 3; i >= 0; --i) v = (v << 8) | in_[pos_ + i];
    pos_ += 4;
    return v;
}

uint64_t ByteReader::u64() {
    // Two statements fix the order of the reads; within one expression it would be unspecified.
    const uint64_t low = u32();
    return low | (uint64_t(u32()) << 32);
}

float ByteReader::f32() {
    const float v = std::bit_cast<float>(u32());
    if (!std::isfinite(v)) {
        fail(DecodeError::notFinite);
        return 0;
    }
    return v;
}

bool ByteReader::boolean() {
    const uint8_t v = u8();
    if (v > 1) fail(DecodeError::badBool);
    return v == 1;
}

Bytes ByteReader::raw(std::size_t n) {
    if (!take(n)) return {};
    // A view into the input, not a copy, so the input buffer must outlive it.
    Bytes out = in_.subspan(pos_, n);
    pos_ += n;
    return out;
}

std::size_t ByteReader::length(std::size_t max) {
    const int32_t n = i32();
    if (!ok()) return 0;
    // Tested before the cast, which would turn -1 into a huge size.
    if (n < 0) {
        fail(DecodeError::negativeLength);
        return 0;
    }
    if (static_cast<std::size_t>(n) > max) {
        fail(DecodeError::oversized);
        return 0;
    }
    return static_cast<std::size_t>(n);
}

std::string_view ByteReader::text(std::size_t maxBytes) {
    const std::size_t n = length(maxBytes);
    const Bytes bytes = raw(n);
    if (!ok()) return {};
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace rooms
