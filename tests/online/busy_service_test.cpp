// The shipped online menu against a room server whose fleet directory does not answer: the
// player reads that the service is busy, the menu tries again more slowly each time and gives up
// after a while, the Stop button and Escape stop it, and once the directory answers again a try
// takes the player into the waiting room.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/test_world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "game/composition/composition.hpp"
#include "game/online/main_menu.hpp"
#include "rooms/server/enet_server.hpp"
#include "rooms/views/peer_loop.hpp"

namespace {
// A fleet directory that is down until `up` is set, and then knows of no room elsewhere.
class SwitchableFleet : public rooms::FleetLink {
  public:
    explicit SwitchableFleet(rooms::ServerShared& shared) : shared_(shared) {}
    bool available() const override { return up.load(); }
    void listRoom(uint32_t, const std::string&, uint16_t) override {}
    void unlistRoom(uint32_t) override {}
    void findRoom(const std::string&, rooms::FleetAnswer ask) override {
        ask.result = rooms::FleetAnswer::Result::none;
        shared_.mail.post(ask);
    }
    std::optional<rooms::FleetPlace> lighterServer(int) const override { return std::nullopt; }

    std::atomic<bool> up{false};

  private:
    rooms::ServerShared& shared_;
};

rooms::ServerConfig loopbackServer() {
    rooms::ServerConfig config;
    config.port = 0;
    config.statsIntervalSeconds = 0;
    return config;
}

struct BusyService : ::testing::Test {
    rooms::RoomServer server{loopbackServer()};
    SwitchableFleet fleet{server.shared()};
    std::atomic<bool> stop{false};
    std::thread serving;
    engine::testing::TestWorld world{sandkeep::registerGameTypes, {.assetsDir = SANDKEEP_ASSETS}};

    // The environment is changed only while no other thread runs: setenv and unsetenv may move
    // what a concurrent getenv reads (the server's thread, say through the time zone).
    BusyService() {
        server.shared().joinFleet(fleet);
        setenv("SANDKEEP_ROOM_SERVER", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
        serving = std::thread([this] { server.run(stop); });
        sandkeep::installServices(world.engine(), false);
        world.prefs().setString("Username", "Sandy");
        world.engine().loadSceneNow("Start Menu");
        world.step(2);
    }
    ~BusyService() override {
        stop = true;
        serving.join();
        unsetenv("SANDKEEP_ROOM_SERVER");
    }

    game::online::MainMenu& menu() { return *world.find("Online menu").get<game::online::MainMenu>(); }
    std::string busyText() { return world.find("Busy text").get<engine::ui::Label>()->text; }
    bool shown(const char* name) { return world.objects().findIncludingInactive(name)->activeInHierarchy(); }
    void tap(const char* name) {
        world.tap(world.find(name).get<engine::ui::LayoutRect>()->screenRect().center());
    }
    // Steps frames (1/60 s of game time each) until `done`, for at most `seconds` of real time;
    // the answers of the server need real time to come.
    bool stepUntil(const std::function<bool()>& done, double seconds = 20) {
        return rooms::testing::stepInRealTimeUntil(world, done, seconds, std::chrono::microseconds(200));
    }
    bool waitingInARoom() { return world.engine().activeSceneName() == "Waiting room"; }
};

TEST_F(BusyService, ThePlayerReadsThatTheServiceIsBusyAndTheMenuTriesAgainUntilItAnswers) {
    tap("Battle button");
    ASSERT_TRUE(stepUntil([&] { return menu().waitingToRetry(); }));
    EXPECT_EQ(busyText(), "The service is busy, trying again in 1 s");
    EXPECT_TRUE(shown("Stop button"));
    EXPECT_FALSE(shown("Main panel"));
    EXPECT_TRUE(menu().isConnecting);

    fleet.up = true;
    ASSERT_TRUE(stepUntil([&] { return waitingInARoom(); })) << busyText();
}

// Each countdown starts at the wait before that try: 1, 2, 4, 8 and 8 s; then the player is told
// to try again, with the Battle button back. The game time of the countdowns is counted apart
// from the tries themselves: an answer takes real time, which is any number of frames here.
TEST_F(BusyService, AServiceThatStaysBusyIsTriedAgainMoreSlowlyAndThenLeftToThePlayer) {
    tap("Battle button");
    std::vector<std::string> countdowns;
    std::string last;
    double countingDown = 0;
    double before = world.engine().time().unscaledTime;
    ASSERT_TRUE(stepUntil(
        [&] {
            const std::string text = busyText();
            const double now = world.engine().time().unscaledTime;
            if (last.ends_with(" s")) countingDown += now - before;
            before = now;
            if (text != last && text.ends_with(" s") && !last.ends_with(" s")) countdowns.push_back(text);
            last = text;
            return !menu().isConnecting;
        },
        60));
    EXPECT_EQ(countdowns, (std::vector<std::string>{"The service is busy, trying again in 1 s",
                                                    "The service is busy, trying again in 2 s",
                                                    "The service is busy, trying again in 4 s",
                                                    "The service is busy, trying again in 8 s",
                                                    "The service is busy, trying again in 8 s"}));
    EXPECT_NEAR(countingDown, 23.0, 0.5);
    EXPECT_EQ(busyText(), "The service is busy, try again.");
    EXPECT_TRUE(shown("Main panel"));
    EXPECT_FALSE(shown("Stop button"));
}

// The Stop button and the back key (Escape) stop the tries and show the main panel; the menu
// stays (no try is made any more, even when the service answers again), and Battle works again.
TEST_F(BusyService, StopOrEscapeWhileWaitingStopsTryingAndBattleStartsOver) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "Stop button");
        fleet.up = false;
        tap("Battle button");
        ASSERT_TRUE(stepUntil([&] { return menu().waitingToRetry(); }));
        if (byKey)
            world.pressKey(engine::Key::escape);
        else
            tap("Stop button");
        world.step();
        EXPECT_FALSE(menu().isConnecting);
        EXPECT_FALSE(menu().waitingToRetry());
        EXPECT_TRUE(shown("Main panel"));
        EXPECT_FALSE(shown("Stop button"));
        EXPECT_EQ(busyText(), "");
        fleet.up = true;
        world.step(3 * 60);
        EXPECT_EQ(world.engine().activeSceneName(), "Start Menu") << "no try after Stop";
    }
    tap("Battle button");
    ASSERT_TRUE(stepUntil([&] { return waitingInARoom(); }));
}
}  // namespace
