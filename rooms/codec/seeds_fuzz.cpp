// Writes a starting corpus for decoder_fuzz: one file per message kind, each a direction byte
// followed by a well-formed packet.
#include <cstdio>
#include <string>
#include <vector>

#include "rooms/codec/client_messages.hpp"
#include "rooms/codec/limits.hpp"
#include "rooms/codec/server_messages.hpp"
#include "rooms/codec/stream_batch.hpp"

using namespace rooms;

namespace {
// The direction byte goes in front of the packet because the fuzz target takes its first byte as
// the direction: even selects the client decoder, odd the server decoder. The directory must
// already exist, as nothing here creates it.
void save(const std::string& dir, int index, uint8_t direction, const std::vector<uint8_t>& packet) {
    const std::string path = dir + "/seed-" + std::to_string(index);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened is skipped, and the remaining seeds are still attempted.
    if (!f) return;
    std::fputc(direction, f);
    std::fwrite(packet.data(), 1, packet.size(), f);
    std::fclose(f);
}

// Builds a single entry with four values of different types. The stream messages below must
// therefore state an entry count of 1, since the entries are stored as raw bytes with no count of
// their own.
std::vector<uint8_t> entries() {
    std::vector<uint8_t> bytes;
    StreamEntryWriter w(bytes);
    ByteWriter out(bytes);
    w.beginEntry(100001);
    writeFloat(out, 30.f);
    w.valueWritten();
    writeVec3(out, {1, 2, 3});
    w.valueWritten();
    writeQuat(out, {0, 0, 0, 1});
    w.valueWritten();
    writeBool(out, true);
    w.valueWritten();
    w.endEntry();
    return bytes;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string dir = argv[1];
    // Seven values of different types give the fuzzer a valid example of each to mutate.
    const std::vector<Value> args = {Vec3{1, 0, 2},         int32_t{3}, IntList{100001, 100002},
                                     std::string("archer"), 1.5f,       true,
                                     Quat{0, 1, 0, 0}};
    std::vector<uint8_t> argBytes;
    ByteWriter argOut(argBytes);
    writeValues(argOut, args);
    ByteReader argIn(argBytes);
    // Reading the arguments back yields the view that Call needs. It points into `argBytes`, which
    // must stay alive and unchanged until the last packet is encoded.
    const ValuesView argView = readValues(argIn, kMaxCallArgs);
    const auto stream = entries();

    const std::vector<wire::ClientMessage> client = {
        wire::Hello{kProtocolVersion, "sandkeep", "1", "Alice"},
        wire::JoinRandom{},
        wire::CreateRoom{"", 2, true, true},
        wire::LeaveRoom{},
        wire::SetNickname{"Bob"},
        wire::LoadScene{"battle"},
        wire::Instantiate{100001, "castle", {1, 2, 3}, {0, 1, 0, 0}},
        wire::Remove{100001},
        wire::Call{100001, Target::master, "ClientSpawn", argView},
        wire::StreamBatch{1, 9, 1, stream},
        wire::JoinTicket{42},
        wire::JoinNamed{"room-1"}};
    const std::vector<wire::ServerMessage> server = {
        wire::Welcome{kProtocolVersion},
        wire::Kicked{KickReason::notOwner, "view 100001"},
        wire::Joined{1, "room-1", 2, 1, 2, true, true, "battle", {{1, "Alice"}, {2, "Bob"}}},
        wire::JoinFailed{RoomRequest::joinRandom, JoinFailure::noOpenRoom},
        wire::Left{},
        wire::PlayerEntered{{2, "Bob"}},
        wire::PlayerLeft{2},
        wire::MasterChanged{2},
        wire::NicknameChanged{{2, "Bobby"}},
        wire::SceneLoaded{"battle"},
        wire::Instantiated{1, {100001, "castle", {1, 2, 3}, {0, 0, 0, 1}}},
        wire::Removed{100001},
        wire::CallRelayed{2, {100001, Target::all, "MoveSelectedRPC", argView}},
        wire::StreamRelayed{1, 9, 1, stream},
        wire::Redirect{RoomRequest::joinRandom, "", 27451, 42}};
    // Runs on across both loops so that names do not collide: the 12 client messages become seed-0
    // to seed-11 and the 15 server messages seed-12 to seed-26.
    int index = 0;
    for (const auto& m : client) {
        std::vector<uint8_t> packet;
        ByteWriter out(packet);
        wire::encode(out, m);
        save(dir, index++, 0, packet);
    }
    for (const auto& m : server) {
        std::vector<uint8_t> packet;
        ByteWriter out(packet);
        wire::encode(out, m);
        save(dir, index++, 1, packet);
    }
    return 0;
}
