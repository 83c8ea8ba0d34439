/*
 * Encodes and decodes the messages from server to peer. Encoder writes a kind byte and then the
 * fields; decodeServerMessage picks the branch by that byte and reads the same fields in the same
 * order, so a layout change must be made on both sides. Errors collect in the ByteReader instead
 * of being returned, and callers must check it before using a message. Decoded texts, arguments
 * and stream entries view the packet and last no longer than it does.
 */
#include "rooms/codec/server_messages.hpp"

#include "rooms/codec/limits.hpp"
#include "rooms/codec/stream_batch.hpp"
#include "rooms/codec/text_rules.hpp"

namespace rooms::wire {
namespace {
void kind(ByteWriter& out, ServerKind k) {
    out.u8(static_cast<uint8_t>(k));
}

// The reader enforces the length limit, then the content is checked. The check is skipped after a
// failed read so that an error such as `truncated` is not replaced by `badText`. The text is
// returned even on failure.
std::string_view readText(ByteReader& in, std::size_t maxBytes) {
    const std::string_view s = in.text(maxBytes);
    if (in.ok() && !isCleanText(s)) in.fail(DecodeError::badText);
    return s;
}

// Works for enumerations that run from 0 without gaps, since the upper bound is the sole check.
// With a count of 3 for RoomRequest, 2 is joinNamed and 3 is refused. A refused number is still
// cast and returned, so the result counts only while the reader is ok.
template <class E>
E readEnum(ByteReader& in, uint8_t count) {
    const uint8_t v = in.u8();
    if (in.ok() && v >= count) in.fail(DecodeError::badValue);
    return static_cast<E>(v);
}

void writePlayer(ByteWriter& out, const PlayerEntry& p) {
    out.i32(p.actor);
    out.text(p.nickname);
}

PlayerEntry readPlayer(ByteReader& in) {
    PlayerEntry p;
    p.actor = in.i32();
    p.nickname = readText(in, kMaxNicknameBytes);
    return p;
}

void writeView(ByteWriter& out, const Instantiate& v) {
    out.i32(v.viewId);
    out.text(v.templateName);
    writeVec3Payload(out, v.position);
    writeQuatPayload(out, v.rotation);
}

void writeCallBody(ByteWriter& out, const Call& c) {
    out.i32(c.viewId);
    out.u8(static_cast<uint8_t>(c.target));
    out.text(c.method);
    writeValues(out, c.args);
}

// Has one overload per message type, so std::visit fails to compile if a type added to
// ServerMessage has none here.
struct Encoder {
    ByteWriter& out;
    void operator()(const Welcome& m) {
        kind(out, ServerKind::welcome);
        out.u16(m.protocol);
    }
    void operator()(const Kicked& m) {
        kind(out, ServerKind::kicked);
        out.u8(static_cast<uint8_t>(m.reason));
        out.text(m.detail);
    }
    void operator()(const Joined& m) {
        kind(out, ServerKind::joined);
        out.u32(m.roomId);
        out.text(m.roomName);
        out.i32(m.localActor);
        out.i32(m.masterActor);
        out.u8(m.maxPlayers);
        out.u8(m.visible ? 1 : 0);
        out.u8(m.open ? 1 : 0);
        out.text(m.scene);
        // The count takes one byte and is not checked here. The caller must keep to
        // kMaxPlayersPerRoom (16), as readJoined refuses a larger count.
        out.u8(static_cast<uint8_t>(m.players.size()));
        for (const PlayerEntry& p : m.players) writePlayer(out, p);
    }
    void operator()(const JoinFailed& m) {
        kind(out, ServerKind::joinFailed);
        out.u8(static_cast<uint8_t>(m.request));
        out.u8(static_cast<uint8_t>(m.reason));
    }
    void operator()(const Left&) { kind(out, ServerKind::left); }
    void operator()(const PlayerEntered& m) {
        kind(out, ServerKind::playerEntered);
        writePlayer(out, m.player);
    }
    void operator()(const PlayerLeft& m) {
        kind(out, ServerKind::playerLeft);
        out.i32(m.actor);
    }
    void operator()(const MasterChanged& m) {
        kind(out, ServerKind::masterChanged);
        out.i32(m.actor);
    }
    void operator()(const NicknameChanged& m) {
        kind(out, ServerKind::nicknameChanged);
        writePlayer(out, m.player);
    }
    void operator()(const SceneLoaded& m) {
        kind(out, ServerKind::sceneLoaded);
        out.text(m.scene);
    }
    void operator()(const Instantiated& m) {
        kind(out, ServerKind::instantiated);
        out.i32(m.owner);
        writeView(out, m.view);
    }
    void operator()(const Removed& m) {
        kind(out, ServerKind::removed);
        out.i32(m.viewId);
    }
    // encodeCallRelayed writes the kind byte itself; writing it here too would shift the fields by
    // one byte.
    void operator()(const CallRelayed& m) { encodeCallRelayed(out, m.sender, m.call); }
    void operator()(const StreamRelayed& m) {
        kind(out, ServerKind::streamRelayed);
        out.i32(m.sender);
        out.u32(m.sequence);
        out.u16(m.entryCount);
        // The entries are already encoded and get no byte length, so `entryCount` must match them
        // exactly: it is what tells the reader where the message ends.
        out.raw(m.entries);
    }
    void operator()(const Redirect& m) {
        kind(out, ServerKind::redirect);
        out.u8(static_cast<uint8_t>(m.request));
        out.text(m.address);
        out.u16(m.port);
        out.u64(m.ticket);
    }
};

Joined readJoined(ByteReader& in) {
    Joined m;
    m.roomId = in.u32();
    m.roomName = readText(in, kMaxNameBytes);
    m.localActor = in.i32();
    m.masterActor = in.i32();
    m.maxPlayers = in.u8();
    m.visible = in.boolean();
    m.open = in.boolean();
    m.scene = readText(in, kMaxNameBytes);
    const uint8_t count = in.u8();
    // Failing here also keeps the loop below from starting, so a count of 200 adds no players. The
    // loop tests the reader again before each player and stops at the first bad or missing one.
    if (in.ok() && count > kMaxPlayersPerRoom) in.fail(DecodeError::oversized);
    for (uint8_t i = 0; i < count && in.ok(); ++i) m.players.push_back(readPlayer(in));
    return m;
}

Instantiate readView(ByteReader& in) {
    Instantiate v;
    v.viewId = in.i32();
    v.templateName = readText(in, kMaxNameBytes);
    v.position = readVec3Payload(in);
    v.rotation = readQuatPayload(in);
    return v;
}

Call readCallBody(ByteReader& in) {
    Call c;
    c.viewId = in.i32();
    c.target = readEnum<Target>(in, kTargetCount);
    c.method = readText(in, kMaxNameBytes);
    c.args = readValues(in, kMaxCallArgs);
    return c;
}
}  // namespace

void encode(ByteWriter& out, const ServerMessage& message) {
    std::visit(Encoder{out}, message);
}

// Callable without building a ServerMessage, for relaying a call that is at hand. `call` must not
// view the buffer behind `out`, because appending can move those bytes.
void encodeCallRelayed(ByteWriter& out, int32_t sender, const Call& call) {
    kind(out, ServerKind::callRelayed);
    out.i32(sender);
    writeCallBody(out, call);
}

// The number of entries is not known yet, so a zero holds its place. In an empty packet the
// returned offset is 9, after the kind, sender and sequence (1 + 4 + 4 bytes).
std::size_t beginStreamRelayed(ByteWriter& out, int32_t sender, uint32_t sequence) {
    kind(out, ServerKind::streamRelayed);
    out.i32(sender);
    out.u32(sequence);
    const std::size_t countOffset = out.size();
    out.u16(0);
    return countOffset;
}

// A peer's batch starts with kind, room id, sequence and count; the relayed one has the sender in
// place of the room id. Replacing the first five bytes is therefore enough. The packet must begin
// with a stream batch, which is not checked here, and a message behind it would keep its client
// kind.
void relayStreamInPlace(std::span<uint8_t> packet, int32_t sender) {
    packet[0] = static_cast<uint8_t>(ServerKind::streamRelayed);
    const auto s = static_cast<uint32_t>(sender);
    // Writes the lowest byte first, matching the reader's integers: sender 258 becomes 2, 1, 0, 0.
    // The unsigned copy makes the shifts plain bit moves for negative numbers too.
    for (int i = 0; i < 4; ++i) packet[1 + i] = static_cast<uint8_t>(s >> (8 * i));
}

ServerMessage decodeServerMessage(ByteReader& in) {
    const uint8_t k = in.u8();
    switch (static_cast<ServerKind>(k)) {
        case ServerKind::welcome:
            return Welcome{in.u16()};
        case ServerKind::kicked: {
            Kicked m;
            m.reason = readEnum<KickReason>(in, kKickReasonCount);
            // The detail is free text, not a name, so it gets the 1024-byte limit instead of 64.
            m.detail = readText(in, kMaxStringValueBytes);
            return m;
        }
        case ServerKind::joined:
            return readJoined(in);
        case ServerKind::joinFailed: {
            JoinFailed m;
            m.request = readEnum<RoomRequest>(in, kRoomRequestCount);
            m.reason = readEnum<JoinFailure>(in, kJoinFailureCount);
            return m;
        }
        case ServerKind::left:
            return Left{};
        case ServerKind::playerEntered:
            return PlayerEntered{readPlayer(in)};
        case ServerKind::playerLeft:
            return PlayerLeft{in.i32()};
        case ServerKind::masterChanged:
            return MasterChanged{in.i32()};
        case ServerKind::nicknameChanged:
            return NicknameChanged{readPlayer(in)};
        case ServerKind::sceneLoaded:
            return SceneLoaded{readText(in, kMaxNameBytes)};
        case ServerKind::instantiated: {
            Instantiated m;
            m.owner = in.i32();
            m.view = readView(in);
            return m;
        }
        case ServerKind::removed:
            return Removed{in.i32()};
        case ServerKind::callRelayed: {
            CallRelayed m;
            m.sender = in.i32();
            m.call = readCallBody(in);
            return m;
        }
        case ServerKind::streamRelayed: {
            StreamRelayed m;
            m.sender = in.i32();
            m.sequence = in.u32();
            // Reads the count into `m.entryCount` as well as returning the entries, so the two
            // agree when the message is encoded again.
            m.entries = readCountedStreamEntries(in, m.entryCount);
            return m;
        }
        case ServerKind::redirect: {
            Redirect m;
            m.request = readEnum<RoomRequest>(in, kRoomRequestCount);
            m.address = readText(in, kMaxNameBytes);
            m.port = in.u16();
            m.ticket = in.u64();
            return m;
        }
    }
    // No case matched. If the kind byte itself was missing, the reader already holds `truncated`,
    // which must be kept. The Left returned next is a mere filler that callers tell from a real
    // one by the reader's error.
    if (in.ok()) in.fail(DecodeError::unknownKind);
    return Left{};
}
}  // namespace rooms::wire
