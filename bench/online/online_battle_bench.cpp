// The master client's frame in the shipped online battle: it runs every unit of both sides
// (targets, walking, strikes) and streams them; a plain peer stands in for the client. Units of
// both sides are placed along the middle of the field, the castles are held standing, and the
// frame is timed with its heap allocations once the fight is under way.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "bench/engine/allocation_count.hpp"
#include "engine/nav/agent_crowd.hpp"
#include "engine/testing/test_world.hpp"
#include "game/composition/composition.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/message_set.hpp"
#include "game/online/room_access.hpp"
#include "rooms/server/embedded_server.hpp"
#include "rooms/views/room_service.hpp"

namespace {
using game::online::CastleMultiplayer;

struct OnlineBattle {
    rooms::EmbeddedServer server{0};
    engine::testing::TestWorld world{sandkeep::registerGameTypes, {.assetsDir = SANDKEEP_ASSETS}};
    rooms::RoomClient peer;

    OnlineBattle() {
        setenv("SANDKEEP_ROOM_SERVER", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
        sandkeep::installServices(world.engine(), false);
        rooms::RoomClient& self = world.engine().system<rooms::views::RoomService>()->client();
        self.connect(game::online::roomSettings(), "1");
        until([&] { return self.isConnected(); });
        self.createRoom(game::online::wire::roomOptions());
        until([&] { return self.inRoom(); });
        self.loadSceneForAll("Online battle");
        until([&] { return static_cast<bool>(CastleMultiplayer::LocalCastle); });
        peer.setAutomaticSceneSync(true);
        peer.connect(game::online::roomSettings(), "1");
        until([&] { return peer.isConnected(); });
        peer.joinRandomRoom();
        until([&] { return peer.inRoom(); });
        peer.instantiate("Online castle", {40, 0, 0}, {0, 0, 0, 1});
        until([&] { return castles().size() == 2 && castles()[1]->initialized() && castles()[0]->initialized(); });
        for (CastleMultiplayer* c : castles())
            for (game::online::CastlePart& part : c->castleParts) part.strength = 1e9f;
    }
    ~OnlineBattle() {
        CastleMultiplayer::LocalCastle.reset();
        unsetenv("SANDKEEP_ROOM_SERVER");
    }
    std::vector<CastleMultiplayer*> castles() {
        std::vector<CastleMultiplayer*> all;
        world.objects().findAllOfType(all);
        return all;
    }
    void frame() {
        world.step();
        peer.poll();
    }
    template <class Done>
    void until(Done done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // `perSide` troops of each side in ranks across the middle of the field.
    void field(int perSide) {
        CastleMultiplayer* own = CastleMultiplayer::LocalCastle->get<CastleMultiplayer>();
        CastleMultiplayer* other = castles()[0] == own ? castles()[1] : castles()[0];
        for (int i = 0; i < perSide; ++i) {
            const float z = -30 + 60.0f * static_cast<float>(i % 20) / 19;
            const float rank = static_cast<float>(i / 20) * 1.5f;
            own->SpawnUnit({-6 - rank, 0.25f, z}, true, i % 6);
            other->SpawnUnit({6 + rank, 0.25f, z}, false, i % 6);
        }
    }
};

void BM_MasterClientFrame(benchmark::State& state) {
    OnlineBattle battle;
    battle.field(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) battle.frame();  // the fronts meet
    long allocated = 0;
    for (auto _ : state) {
        const long before = bench::allocations.load();
        battle.frame();
        allocated += bench::allocations.load() - before;
    }
    state.counters["units"] = static_cast<double>(battle.world.objects().findAllWithTag("Master unit").size() +
                                                  battle.world.objects().findAllWithTag("Client unit").size());
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MasterClientFrame)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(300);

// The walk mesh of the battle scene baked again with both castles standing and the fight under
// way, as when a castle part falls and the way through it opens.
void BM_WalkMeshBakedAgain(benchmark::State& state) {
    OnlineBattle battle;
    battle.field(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) battle.frame();
    engine::AgentCrowd* crowd = engine::agentCrowd(battle.world.engine());
    for (auto _ : state) crowd->bake(battle.world.objects(), crowd->settings());
}
BENCHMARK(BM_WalkMeshBakedAgain)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(20);
}  // namespace

BENCHMARK_MAIN();
