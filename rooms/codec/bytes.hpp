#pragma once
// Little-endian fixed-width fields. The reader is bounds-checked and its first error sticks,
// so a decoder can read a whole message and look at the error once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "rooms/codec/decode_error.hpp"

namespace rooms {
using Bytes = std::span<const uint8_t>;

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void u64(uint64_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v);
    void raw(Bytes bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void text(std::string_view s);  // i32 length, then the bytes
    std::size_t size() const { return out_.size(); }

  private:
    std::vector<uint8_t>& out_;
};

class ByteReader {
  public:
    explicit ByteReader(Bytes in) : in_(in) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32();     // refuses NaN and infinity
    bool boolean();  // refuses bytes other than 0 and 1
    Bytes raw(std::size_t n);
    std::string_view text(std::size_t maxBytes);  // i32 length, checked for sign and limit
    // A length or count field of i32 with sign and limit checks.
    std::size_t length(std::size_t max);

    bool ok() const { return error_ == DecodeError::none; }
    DecodeError error() const { return error_; }
    void fail(DecodeError e) {
        if (ok()) error_ = e;
    }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return ok() ? in_.size() - pos_ : 0; }
    bool atEnd() const { return pos_ == in_.size(); }
    Bytes consumedSince(std::size_t start) const { return in_.subspan(start, pos_ - start); }

  private:
    bool take(std::size_t n);
    Bytes in_;
    std::size_t pos_ = 0;
    DecodeError error_ = DecodeError::none;
};
}  // namespace rooms
