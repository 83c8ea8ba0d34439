/*
 * Turns client messages into bytes and back: one kind byte, then the fields in a fixed order
 * without names or padding. Encoder and decodeClientMessage mirror each other, so a field added or
 * moved in one must change in the other. Calls and stream batches can also be written straight
 * into a buffer, through encodeCall, or through beginStreamBatch followed by the entries and
 * setEntryCount.
 */
#include "rooms/codec/client_messages.hpp"

#include "rooms/codec/limits.hpp"
#include "rooms/codec/stream_batch.hpp"

namespace rooms::wire {
namespace {
void kind(ByteWriter& out, ClientKind k) {
    out.u8(static_cast<uint8_t>(k));
}

// Names are checked here for size only; what a name may hold is a rule of the server, which
// refuses bad names and nicknames with their own reasons.
std::string_view readName(ByteReader& in) {
    return in.text(kMaxNameBytes);
}

// Returns the cast value even when it is out of range, so the caller must look at the reader's
// error before using it.
Target readTarget(ByteReader& in) {
    const uint8_t t = in.u8();
    if (in.ok() && t >= kTargetCount) in.fail(DecodeError::badValue);
    return static_cast<Target>(t);
}

// One overload per message type; std::visit does not compile if an alternative has none that fits.
struct Encoder {
    ByteWriter& out;
    void operator()(const Hello& m) {
        kind(out, ClientKind::hello);
        out.u16(m.protocol);
        out.text(m.appId);
        out.text(m.gameVersion);
        out.text(m.nickname);
    }
    void operator()(const JoinRandom&) { kind(out, ClientKind::joinRandom); }
    void operator()(const CreateRoom& m) {
        kind(out, ClientKind::createRoom);
        out.text(m.name);
        out.u8(m.maxPlayers);
        // Exactly 0 or 1, since the reader's boolean() refuses other bytes.
        out.u8(m.visible ? 1 : 0);
        out.u8(m.open ? 1 : 0);
    }
    void operator()(const LeaveRoom&) { kind(out, ClientKind::leaveRoom); }
    void operator()(const SetNickname& m) {
        kind(out, ClientKind::setNickname);
        out.text(m.nickname);
    }
    void operator()(const LoadScene& m) {
        kind(out, ClientKind::loadScene);
        out.text(m.scene);
    }
    void operator()(const Instantiate& m) {
        kind(out, ClientKind::instantiate);
        out.i32(m.viewId);
        out.text(m.templateName);
        writeVec3Payload(out, m.position);
        writeQuatPayload(out, m.rotation);
    }
    void operator()(const Remove& m) {
        kind(out, ClientKind::remove);
        out.i32(m.viewId);
    }
    void operator()(const Call& m) {
        kind(out, ClientKind::call);
        out.i32(m.viewId);
        out.u8(static_cast<uint8_t>(m.target));
        out.text(m.method);
        writeValues(out, m.args);
    }
    void operator()(const StreamBatch& m) {
        kind(out, ClientKind::streamBatch);
        out.u32(m.roomId);
        out.u32(m.sequence);
        out.u16(m.entryCount);
        // The entries are already encoded and carry no total length; the count before them tells
        // the decoder how many to read.
        out.raw(m.entries);
    }
    void operator()(const JoinTicket& m) {
        kind(out, ClientKind::joinTicket);
        out.u64(m.ticket);
    }
    void operator()(const JoinNamed& m) {
        kind(out, ClientKind::joinNamed);
        out.text(m.name);
    }
};
}  // namespace

void encode(ByteWriter& out, const ClientMessage& message) {
    std::visit(Encoder{out}, message);
}

// Writes the same bytes as the Encoder does for a Call, without building the message first. The
// two must stay in step, because one decoder case reads both.
void encodeCall(ByteWriter& out, int32_t viewId, Target target, std::string_view method,
                std::span<const Value> args) {
    kind(out, ClientKind::call);
    out.i32(viewId);
    out.u8(static_cast<uint8_t>(target));
    out.text(method);
    writeValues(out, args);
}

// Writes the batch header with a count of zero, since the number of entries is known only once
// they are written. Returns where the count sits: 9 in an empty buffer, after 1 byte of kind and 4
// each for room and sequence. It is an index, so it stays valid when the vector grows and
// reallocates.
std::size_t beginStreamBatch(ByteWriter& out, uint32_t roomId, uint32_t sequence) {
    kind(out, ClientKind::streamBatch);
    out.u32(roomId);
    out.u32(sequence);
    const std::size_t countOffset = out.size();
    out.u16(0);
    return countOffset;
}

// Fills in the count low byte first, as u16 would: 300 is stored as 44, 1. The count must fit in
// 16 bits, and the offset must come from beginStreamBatch on this same buffer.
void setEntryCount(std::vector<uint8_t>& packet, std::size_t countOffset, std::size_t count) {
    packet[countOffset] = static_cast<uint8_t>(count);
    packet[countOffset + 1] = static_cast<uint8_t>(count >> 8);
}

// Reads one message and leaves the reader just behind it. A message is returned even when decoding
// fails, with zero or empty values for what could not be read, so the caller must check the
// reader's error before acting on it.
ClientMessage decodeClientMessage(ByteReader& in) {
    const uint8_t k = in.u8();
    switch (static_cast<ClientKind>(k)) {
        case ClientKind::hello: {
            Hello m;
            m.protocol = in.u16();
            m.appId = readName(in);
            m.gameVersion = readName(in);
            m.nickname = readName(in);
            return m;
        }
        case ClientKind::joinRandom:
            return JoinRandom{};
        case ClientKind::createRoom: {
            CreateRoom m;
            m.name = readName(in);
            m.maxPlayers = in.u8();
            m.visible = in.boolean();
            m.open = in.boolean();
            return m;
        }
        case ClientKind::leaveRoom:
            return LeaveRoom{};
        case ClientKind::setNickname:
            return SetNickname{readName(in)};
        case ClientKind::loadScene:
            return LoadScene{readName(in)};
        case ClientKind::instantiate: {
            Instantiate m;
            m.viewId = in.i32();
            m.templateName = readName(in);
            m.position = readVec3Payload(in);
            m.rotation = readQuatPayload(in);
            return m;
        }
        case ClientKind::remove:
            return Remove{in.i32()};
        case ClientKind::call: {
            Call m;
            m.viewId = in.i32();
            m.target = readTarget(in);
            m.method = readName(in);
            // The limit goes to the reader, so the number of arguments is bounded by kMaxCallArgs.
            m.args = readValues(in, kMaxCallArgs);
            return m;
        }
        case ClientKind::streamBatch: {
            StreamBatch m;
            m.roomId = in.u32();
            m.sequence = in.u32();
            m.entries = readCountedStreamEntries(in, m.entryCount);
            return m;
        }
        case ClientKind::joinTicket:
            return JoinTicket{in.u64()};
        case ClientKind::joinNamed:
            return JoinNamed{readName(in)};
    }
    // Reached only for a kind outside the enum. The JoinRandom returned is a mere filler, and the
    // error is what marks it as no real request.
    if (in.ok()) in.fail(DecodeError::unknownKind);
    return JoinRandom{};
}
}  // namespace rooms::wire
