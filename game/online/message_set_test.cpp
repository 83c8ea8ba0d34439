/*
 * Checks the online wire rules without a network: calls are turned into arguments and read back,
 * senders are tested against each call's rule, and state payloads go through an in-memory stream
 * entry. The remaining tests pin down the placement of castles, units and death effects with
 * worked positions and directions. Tables of rows hold the cases where many inputs share one
 * check, and each failure message names its row.
 */
#include "game/online/message_set.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace game::online::wire {
namespace {
using rooms::Args;
using rooms::Value;

// One state-stream entry: written by an owner, then read back as another peer would.
class StreamEntry {
  public:
    // The entry is opened before a test can reach the writer, so all values written land inside
    // it. The tests here do not check the 7 again.
    StreamEntry() { entries_.beginEntry(7); }
    rooms::StreamWriter& writer() { return writer_; }
    std::size_t written() const { return writer_.written(); }
    // Closes the entry and then reads it back from the batch, so call it once, after the last
    // write. The cursor is told to expect one entry, which is all the constructor opened.
    rooms::StreamReader reader() {
        entries_.endEntry();
        rooms::StreamEntryCursor cursor(batch_, 1);
        rooms::StreamEntry entry;
        EXPECT_TRUE(cursor.next(entry));
        return rooms::StreamReader(entry.values);
    }

  private:
    // The order of these members matters: they are built from top to bottom, and the two writers
    // are handed the batch, and the last one also the entry writer, as they are built.
    std::vector<uint8_t> batch_;
    rooms::StreamEntryWriter entries_{batch_};
    rooms::StreamWriter writer_{batch_, entries_};
};

// The argument types are deduced from the call alone, because type_identity_t keeps the values out
// of deduction. The values then convert to the declared types, as they do in wire::send, and the
// result is compared with a tuple of exactly those types.
template <class... A>
void expectReadBack(const Call<A...>& call, const std::type_identity_t<A>&... values) {
    const Args args(toArgs(call, values...));
    EXPECT_EQ(args.size(), sizeof...(A)) << call.name;
    EXPECT_EQ(read(call, args), std::tuple<A...>(values...)) << call.name;
}

// Covers each call declared in the header, so a new call needs a line here. SetLocalState is read
// back with both values, since a flag stuck at one of them would pass a single check.
TEST(MessageSet, EveryCallsArgumentsAreReadBackWithTheirTypesInOrder) {
    expectReadBack(StartGame);
    expectReadBack(SetLocalState, true);
    expectReadBack(SetLocalState, false);
    expectReadBack(ClientSpawn, engine::Vec3(-4.5f, 0.25f, 12), 3);
    expectReadBack(MoveSelectedRPC, engine::Vec3(1, 0, -2), std::vector<int>{200003, 200001});
    expectReadBack(MoveSelectedRPC, engine::Vec3(1, 0, -2), std::vector<int>{});  // valid, moves nothing
    expectReadBack(BombRPC, engine::Vec3(0, 0, 8));
    expectReadBack(StartSkeletonSpawner);
    expectReadBack(DestroyCastlePart, 2);
    expectReadBack(ClientKillNotification, std::string("Spearman"));
    expectReadBack(EndBattleClient, 187.25f, true, 14, 9);
    expectReadBack(Disconnect);
}

TEST(MessageSet, EachCallIsTakenOnlyFromTheSendersItsRuleNames) {
    using rooms::views::Origin;
    // Actor 1 is the master client, actor 2 the client; the client's castle is owned by 2.
    const Origin masterHere{.sender = 1, .fromMaster = true, .local = true, .viewOwner = 1, .atMaster = true};
    // The same sender as above, but the call has arrived on the client, so atMaster is false. The
    // master rule looks only at fromMaster and accepts both.
    const Origin masterAtClient{.sender = 1, .fromMaster = true, .viewOwner = 1, .atMaster = false};
    const Origin clientAtMaster{.sender = 2, .fromMaster = false, .viewOwner = 2, .atMaster = true};
    const Origin clientOnMastersCastle{.sender = 2, .fromMaster = false, .viewOwner = 1, .atMaster = true};
    const Origin clientHere{.sender = 2, .fromMaster = false, .local = true, .viewOwner = 2, .atMaster = false};
    // Refused by the owner comparison, since sender 1 is not owner 2, before the rule's last test
    // is reached.
    const Origin masterOnClientsCastle{.sender = 1, .fromMaster = true, .local = true, .viewOwner = 2, .atMaster = true};
    // Owner 0 stands for a view that no player owns.
    const Origin clientOnSceneView{.sender = 2, .fromMaster = false, .viewOwner = 0, .atMaster = true};
    // The row keeps a reference to its origin, so the origins must be named variables that outlive
    // the table, not temporaries.
    struct Row {
        std::string_view call;
        Senders senders;
        const Origin& from;
        bool taken;
    };
    // Each row takes the rule from the call itself, so changing a call's sender rule in the header
    // shows up here as well as a change in refusal.
    const Row rows[] = {
        {StartGame.name, StartGame.from, masterHere, true},
        {StartGame.name, StartGame.from, masterAtClient, true},
        {StartGame.name, StartGame.from, clientAtMaster, false},
        {StartGame.name, StartGame.from, clientOnSceneView, false},
        {SetLocalState.name, SetLocalState.from, masterAtClient, true},
        {SetLocalState.name, SetLocalState.from, clientHere, false},
        {StartSkeletonSpawner.name, StartSkeletonSpawner.from, clientHere, false},
        {ClientKillNotification.name, ClientKillNotification.from, clientHere, false},
        {EndBattleClient.name, EndBattleClient.from, clientAtMaster, false},
        {EndBattleClient.name, EndBattleClient.from, masterAtClient, true},
        {Disconnect.name, Disconnect.from, clientHere, false},
        {Disconnect.name, Disconnect.from, masterHere, true},
        {DestroyCastlePart.name, DestroyCastlePart.from, clientHere, false},
        {DestroyCastlePart.name, DestroyCastlePart.from, masterHere, true},
        {ClientSpawn.name, ClientSpawn.from, clientAtMaster, true},
        {ClientSpawn.name, ClientSpawn.from, clientOnMastersCastle, false},   // not the sender's castle
        {ClientSpawn.name, ClientSpawn.from, masterOnClientsCastle, false},   // the master never asks
        {ClientSpawn.name, ClientSpawn.from, clientHere, false},              // only the master client takes it
        {MoveSelectedRPC.name, MoveSelectedRPC.from, clientAtMaster, true},
        {MoveSelectedRPC.name, MoveSelectedRPC.from, clientOnMastersCastle, false},
        {BombRPC.name, BombRPC.from, clientAtMaster, true},
        {BombRPC.name, BombRPC.from, clientOnSceneView, false},
        {BombRPC.name, BombRPC.from, masterOnClientsCastle, false},
    };
    for (const Row& row : rows) {
        // An empty result means the call is taken. When there is a reason, it is added to the
        // failure message.
        const auto why = refusal(row.senders, row.from);
        EXPECT_EQ(!why.has_value(), row.taken) << row.call << " from " << row.from.sender << " on the view of "
                                               << row.from.viewOwner << (why ? ": " + *why : "");
    }
}

// The count is checked before any argument is read, so a missing argument is reported as a wrong
// count and not as a wrong type. After that the arguments are read from left to right, and the
// first wrong one is named: with point and index swapped both are wrong, but the message speaks of
// argument 1.
TEST(MessageSet, AnArgumentOfAnotherTypeOrCountIsRefused) {
    struct Row {
        const char* what;
        std::function<void()> read;
        const char* error;  // part of the refusal's message
    };
    // Gives the braced lists a type to convert to, so a row can mix wire types and can also pass
    // an empty list.
    const auto args = [](std::vector<Value> values) { return Args(values); };
    const Row rows[] = {
        {"troop index as a float",
         [&] {
             read(ClientSpawn, args({rooms::Vec3{}, 2.0f}));
         },
         "argument 2 is a float, read as an int"},
        {"point and index swapped",
         [&] {
             read(ClientSpawn, args({int32_t{2}, rooms::Vec3{}}));
         },
         "argument 1 is an int, read as a vector"},
        {"ids as one int",
         [&] {
             read(MoveSelectedRPC, args({rooms::Vec3{}, int32_t{5}}));
         },
         "argument 2 is an int, read as a list of int"},
        {"local flag as an int", [&] { read(SetLocalState, args({int32_t{1}})); },
         "argument 1 is an int, read as a bool"},
        {"duration as an int",
         [&] {
             read(EndBattleClient, args({int32_t{90}, true, int32_t{1}, int32_t{2}}));
         },
         "argument 1 is an int, read as a float"},
        {"a kill count missing",
         [&] {
             read(EndBattleClient, args({90.0f, true, int32_t{1}}));
         },
         "takes 4 arguments"},
        {"an argument to StartGame", [&] { read(StartGame, args({true})); }, "takes 0 arguments"},
        {"no unit type", [&] { read(ClientKillNotification, args({})); }, "takes 1 arguments"},
    };
    for (const Row& row : rows) {
        try {
            row.read();
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the later rows still run.
            ADD_FAILURE() << row.what << ": read without complaint";
        } catch (const rooms::ValueError& e) {
            EXPECT_NE(std::string(e.what()).find(row.error), std::string::npos)
                << row.what << ": " << e.what();
        }
    }
}

// The two totals differ, so swapping them in the writer or the reader would fail. Both numbers are
// exact as floats, which allows a plain comparison.
TEST(MessageSet, CastleTotalsAreTwoFloatsReadBackInOrder) {
    StreamEntry entry;
    writeCastleTotals(entry.writer(), {1200, 350.5f});
    EXPECT_EQ(entry.written(), 2u);
    rooms::StreamReader in = entry.reader();
    EXPECT_EQ(readCastleTotals(in), (CastleTotals{1200, 350.5f}));
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(MessageSet, AUnitWritesFourValuesAndAnArcherFiveAndEachReaderReadsItsOwnCount) {
    const UnitState state{
        55.5f, {3, 0.25f, -7}, glm::normalize(engine::Quat(0.7f, 0, 0.7f, 0)), true, {0, 120, 550}};
    for (const bool archer : {false, true}) {
        StreamEntry entry;
        writeUnitState(entry.writer(), state, archer);
        EXPECT_EQ(entry.written(), archer ? 5u : 4u);
        rooms::StreamReader in = entry.reader();
        UnitState expected = state;
        // The force is not written for other units, so the reader leaves it at its default of zero
        // although the sender's state holds {0, 120, 550}.
        if (!archer) expected.arrowForce = engine::Vec3(0);
        EXPECT_EQ(readUnitState(in, archer), expected) << "archer " << archer;
        // Nothing may be left over: a reader that stopped early would return matching fields but
        // leave a value behind.
        EXPECT_EQ(in.remaining(), 0u);
    }
}

// Two ways to misread a payload: asking for more values than were written, and meeting another
// type. In the second, the first float, 1, is accepted as health, and the 2 is then refused as a
// position.
TEST(MessageSet, AUnitPayloadReadAsAnArchersOrWithWrongTypesIsRefused) {
    StreamEntry plain;
    writeUnitState(plain.writer(), UnitState{}, false);
    rooms::StreamReader in = plain.reader();
    EXPECT_THROW(readUnitState(in, true), rooms::ValueError);  // no fifth value

    StreamEntry totals;
    writeCastleTotals(totals.writer(), {1, 2});
    rooms::StreamReader castle = totals.reader();
    EXPECT_THROW(readUnitState(castle, false), rooms::ValueError);  // a float where the position goes
}

TEST(MessageSet, CastlesFaceEachOtherOnMirroredSides) {
    const engine::Vec3 forward{0, 0, 1};
    const Placement master = castlePlacement({40, 1, 5}, true);
    const Placement client = castlePlacement({40, 1, 5}, false);
    EXPECT_EQ(master.position, engine::Vec3(40, 1, 5));
    EXPECT_EQ(client.position, engine::Vec3(-40, 1, 5));
    // Half a turn about the vertical axis takes +z to -z. The sine and cosine are rounded, so this
    // is compared with a tolerance, while the client's unturned rotation is compared exactly.
    EXPECT_NEAR(glm::distance(master.rotation * forward, engine::Vec3(0, 0, -1)), 0, 1e-5f);
    EXPECT_EQ(client.rotation, engine::Quat(1, 0, 0, 0));
}

TEST(MessageSet, UnitsTurnAQuarterFromTheirCastleAndStandAboveTheGround) {
    const engine::Vec3 forward{0, 0, 1};
    struct Row {
        bool masterCastle;
        engine::Vec3 facing;
    };
    for (const Row& row : {Row{true, {1, 0, 0}}, Row{false, {-1, 0, 0}}}) {
        // The x of 40 plays no part here, as only the castle's rotation is used. The master's
        // units end up facing +x and the client's -x.
        const engine::Quat castle = castlePlacement({40, 0, 0}, row.masterCastle).rotation;
        EXPECT_NEAR(glm::distance(unitRotation(castle) * forward, row.facing), 0, 1e-5f) << row.masterCastle;
    }
    EXPECT_EQ(spawnPoint({2, 0, 3}), engine::Vec3(2, 0.25f, 3));
    const engine::Quat turned = unitRotation(engine::Quat(1, 0, 0, 0));
    // The height of 2 is added to the unit's own 0.25, which gives 2.25.
    const Placement death = deathEffectPlacement({2, 0.25f, 3}, turned);
    EXPECT_EQ(death.position, engine::Vec3(2, 2.25f, 3));
    EXPECT_EQ(death.rotation, turned);
}

}  // namespace
}  // namespace game::online::wire
