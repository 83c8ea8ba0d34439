/*
 * Checks the wire format by encoding messages, decoding them and encoding the result again, for
 * both directions. Two helpers build the nested payloads, encoded stream entries and call
 * arguments, and the message lists view those bytes, so the buffers must outlive the lists. Other
 * tests cover relaying a batch in place, walking stream entries, refusing malformed bytes with the
 * right error, and reading several messages from one packet.
 */
#include <gtest/gtest.h>

#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/limits.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/codec/stream_batch.hpp"

namespace rooms::wire {
namespace {
// Begins three entries but keeps two, since 100002 writes no value. Tests that use these bytes
// therefore pass an entry count of 2 and expect views 100001 and 100003.
std::vector<uint8_t> streamEntries() {
    std::vector<uint8_t> bytes;
    StreamEntryWriter entries(bytes);
    ByteWriter out(bytes);
    entries.beginEntry(100001);
    writeFloat(out, 40.f);
    entries.valueWritten();
    writeVec3(out, {1, 0, 2});
    entries.valueWritten();
    entries.endEntry();
    entries.beginEntry(100002);
    entries.endEntry();  // wrote nothing: taken back
    entries.beginEntry(100003);
    writeBool(out, true);
    entries.valueWritten();
    entries.endEntry();
    return bytes;
}

// Encodes one fixed-size value and one list, so a call body is tested with an argument whose
// length is itself on the wire.
std::vector<uint8_t> callArgs() {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    const std::vector<Value> args = {Vec3{1, 2, 3}, IntList{100004, 100007}};
    writeValues(out, args);
    return bytes;
}

// Compares bytes rather than fields: if the second encoding equals the first, no field was lost or
// changed on the way, and the message types need no equality operators. The decoded message views
// `bytes`, which must stay unchanged until the second encoding is done.
template <class Message, class Decode>
void expectRoundTrip(const Message& message, Decode decode) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    encode(out, message);
    ByteReader in(bytes);
    const auto decoded = decode(in);
    // Has to stop the test here on failure, because a message decoded with an error is meaningless
    // and the checks below would read it.
    ASSERT_TRUE(in.ok()) << decodeErrorText(in.error()) << " for kind " << int(bytes[0]);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(decoded.index(), message.index());
    std::vector<uint8_t> again;
    ByteWriter out2(again);
    encode(out2, decoded);
    EXPECT_EQ(again, bytes) << "kind " << int(bytes[0]);
    // Every proper prefix must be refused as truncated, never read past its end.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // Starts with n = 0, where even the kind byte is missing. Expecting exactly `truncated`
        // also proves that a decoder does not replace the first error with a later one, such as
        // `unknownKind` for a kind that was never read.
        ByteReader cut(Bytes(bytes.data(), n));
        decode(cut);
        EXPECT_EQ(cut.error(), DecodeError::truncated) << "kind " << int(bytes[0]) << " cut at " << n;
    }
}

TEST(Messages, EveryClientMessageRoundTrips) {
    const auto entries = streamEntries();
    const auto args = callArgs();
    // `argsView` points into `args`, so the vector must live and stay unmodified as long as the
    // messages are in use.
    ByteReader argsIn(args);
    const ValuesView argsView = readValues(argsIn, kMaxCallArgs);
    const std::vector<ClientMessage> messages = {
        Hello{kProtocolVersion, "sandkeep", "1", "Alice"},
        JoinRandom{},
        CreateRoom{"", 2, true, false},
        LeaveRoom{},
        SetNickname{"Bob"},
        LoadScene{"battle"},
        Instantiate{100001, "castle", {1, 2, 3}, {0, 1, 0, 0}},
        Remove{100001},
        Call{100001, Target::master, "MoveSelectedRPC", argsView},
        StreamBatch{7, 42, 2, entries},
        JoinTicket{0x0123456789ABCDEFull},
        JoinNamed{"room-7"},
    };
    for (const auto& m : messages) expectRoundTrip(m, decodeClientMessage);
}

TEST(Messages, EveryServerMessageRoundTrips) {
    const auto entries = streamEntries();
    const auto args = callArgs();
    ByteReader argsIn(args);
    const ValuesView argsView = readValues(argsIn, kMaxCallArgs);
    // The first Redirect has the top bit of its ticket set and an empty address, so the full 64
    // bits and a zero-length text must survive. Joined carries two players to cover its counted
    // list.
    const std::vector<ServerMessage> messages = {
        Welcome{kProtocolVersion},
        Kicked{KickReason::notOwner, "view 100001 belongs to player 1"},
        Joined{9, "room-9", 2, 1, 2, true, true, "waiting", {{1, "Alice"}, {2, "Bob"}}},
        JoinFailed{RoomRequest::joinRandom, JoinFailure::noOpenRoom},
        JoinFailed{RoomRequest::joinNamed, JoinFailure::noOpenRoom},
        Left{},
        PlayerEntered{{2, "Bob"}},
        PlayerLeft{2},
        MasterChanged{2},
        NicknameChanged{{2, "Bobby"}},
        SceneLoaded{"battle"},
        Instantiated{1, {100001, "castle", {1, 2, 3}, {0, 0, 0, 1}}},
        Removed{100001},
        CallRelayed{2, {200001, Target::others, "ClientSpawn", argsView}},
        StreamRelayed{1, 5, 2, entries},
        Redirect{RoomRequest::create, "", 27451, 0xFEDCBA9876543210ull},
        Redirect{RoomRequest::joinRandom, "rooms-2.example.org", 27450, 7},
    };
    for (const auto& m : messages) expectRoundTrip(m, decodeServerMessage);
}

// Both stream headers have the same size and keep sequence and count at the same offsets, so the
// server can turn a peer's batch into the relayed one without copying the entries. Room 7 is
// overwritten by sender 3, while sequence 42 and the entries must stay as they were.
TEST(Messages, AStreamBatchBecomesTheRelayedBatchInPlace) {
    const auto entries = streamEntries();
    std::vector<uint8_t> packet;
    ByteWriter out(packet);
    encode(out, ClientMessage{StreamBatch{7, 42, 2, entries}});
    relayStreamInPlace(packet, 3);
    ByteReader in(packet);
    // Throws if the packet decodes to another kind, including the Left that stands for a failed
    // decode, and the test then fails here.
    const auto relayed = std::get<StreamRelayed>(decodeServerMessage(in));
    ASSERT_TRUE(in.ok() && in.atEnd());
    EXPECT_EQ(relayed.sender, 3);
    EXPECT_EQ(relayed.sequence, 42u);
    EXPECT_EQ(relayed.entryCount, 2);
    EXPECT_TRUE(std::equal(relayed.entries.begin(), relayed.entries.end(), entries.begin(), entries.end()));
    EXPECT_EQ(packet.size(), kStreamHeaderBytes + entries.size());
}

TEST(Messages, StreamEntriesReadBackInOrder) {
    const auto entries = streamEntries();
    ByteReader in(entries);
    // The bytes are checked against the count first; the cursor then walks the checked range.
    const Bytes checked = readStreamEntries(in, 2);
    ASSERT_TRUE(in.ok());
    StreamEntryCursor cursor(checked, 2);
    StreamEntry e;
    ASSERT_TRUE(cursor.next(e));
    EXPECT_EQ(e.viewId, 100001);
    ValueCursor values(e.values);
    EXPECT_EQ(values.readFloat(), 40.f);
    EXPECT_EQ(values.readVec3(), (Vec3{1, 0, 2}));
    ASSERT_TRUE(cursor.next(e));
    EXPECT_EQ(e.viewId, 100003);
    // The count of 2 is used up, so the entry that was taken back leaves no trace between or after
    // the others.
    EXPECT_FALSE(cursor.next(e));
}

TEST(Messages, MalformedMessagesAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        DecodeError expected;
    };
    // Bytes are laid out as kind, then fields, with integers little-endian and texts led by a
    // four-byte length. In the target case, 9 is a call, 1 0 0 0 is view 1, and 7 is past the last
    // target, 2. The nickname of 65 bytes has no text behind its length, yet must give
    // `oversized`: the limit is tested before the remaining input.
    const Case cases[] = {
        {"unknown kind", {0xEE}, DecodeError::unknownKind},
        {"server kind sent by a peer",
         {static_cast<uint8_t>(ServerKind::welcome), 1, 0},
         DecodeError::unknownKind},
        {"target past the last group", {9, 1, 0, 0, 0, 7, 1, 0, 0, 0, 'f', 0}, DecodeError::badValue},
        {"negative method length", {9, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, DecodeError::negativeLength},
        {"stream batch with too many entries",
         {10, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF},
         DecodeError::oversized},
        {"room option not a bool", {3, 0, 0, 0, 0, 2, 5, 1}, DecodeError::badBool},
        {"name over its limit", {5, 65, 0, 0, 0}, DecodeError::oversized},
        {"string argument of broken UTF-8",
         {9, 1, 0, 0, 0, 0, 1, 0, 0, 0, 'f', 1, 4, 1, 0, 0, 0, 0xFF},
         DecodeError::badText},
    };
    for (const Case& c : cases) {
        ByteReader in(c.bytes);
        decodeClientMessage(in);
        EXPECT_EQ(in.error(), c.expected) << c.name << ": got " << decodeErrorText(in.error());
    }
}

// Decoding must stop exactly at a message's last byte. The nickname message takes 9 bytes (kind,
// four-byte length, four letters), so the next kind byte is at offset 9.
TEST(Messages, APacketHoldsMessagesBackToBack) {
    std::vector<uint8_t> packet;
    ByteWriter out(packet);
    encode(out, ClientMessage{SetNickname{"Carl"}});
    encode(out, ClientMessage{JoinRandom{}});
    ByteReader in(packet);
    EXPECT_EQ(std::get<SetNickname>(decodeClientMessage(in)).nickname, "Carl");
    EXPECT_TRUE(std::holds_alternative<JoinRandom>(decodeClientMessage(in)));
    EXPECT_TRUE(in.ok() && in.atEnd());
}
}  // namespace
}  // namespace rooms::wire
