// libFuzzer target for the decoders. The first byte picks the direction (peer to server or
// server to peer); the rest is a packet. Whatever it holds, decoding must stay in bounds, and
// every message it accepts must encode back to exactly the bytes it was read from.
#include <cstdlib>
#include <vector>

#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/codec/stream_batch.hpp"

namespace {
using namespace rooms;

void readAllValues(const ValuesView& values) {
    ValueCursor cursor(values);
    while (cursor.remaining() > 0) cursor.readAny();
}

void readEntries(Bytes entries, std::size_t count) {
    StreamEntryCursor cursor(entries, count);
    for (StreamEntry e; cursor.next(e);) readAllValues(e.values);
}

void exercise(const wire::ClientMessage& m) {
    if (auto* c = std::get_if<wire::Call>(&m)) readAllValues(c->args);
    if (auto* s = std::get_if<wire::StreamBatch>(&m)) readEntries(s->entries, s->entryCount);
}

void exercise(const wire::ServerMessage& m) {
    if (auto* c = std::get_if<wire::CallRelayed>(&m)) readAllValues(c->call.args);
    if (auto* s = std::get_if<wire::StreamRelayed>(&m)) readEntries(s->entries, s->entryCount);
}

template <class Decode>
void decodeAll(Bytes packet, Decode decode) {
    ByteReader in(packet);
    while (!in.atEnd()) {
        const std::size_t start = in.position();
        const auto message = decode(in);
        if (!in.ok()) return;
        exercise(message);
        std::vector<uint8_t> again;
        ByteWriter out(again);
        wire::encode(out, message);
        const Bytes original = in.consumedSince(start);
        if (again.size() != original.size() || !std::equal(again.begin(), again.end(), original.begin()))
            std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Bytes packet(data + 1, size - 1);
    if (data[0] % 2 == 0)
        decodeAll(packet, wire::decodeClientMessage);
    else
        decodeAll(packet, wire::decodeServerMessage);
    return 0;
}
