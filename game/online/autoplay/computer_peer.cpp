#include "game/online/autoplay/computer_peer.hpp"

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <thread>

#include "engine/core/log.hpp"
#include "game/common/autoplay/screen_point.hpp"
#include "game/common/pref_keys.hpp"
#include "game/common/random.hpp"
#include "game/frontend/scene_names.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/initialize_game.hpp"
#include "game/online/lobby.hpp"
#include "game/online/main_menu.hpp"
#include "game/online/room_access.hpp"
#include "rooms/codec/text_rules.hpp"

namespace game::online {
namespace {
// The player looks at the field and acts at most this often (seconds of battle time).
constexpr float thinkEvery = 0.5f;
constexpr float progressEvery = 10.0f;
// A player takes a moment to read a screen before clicking on it.
constexpr float readTheMenu = 0.5f;
constexpr float readTheResult = 1.5f;
// A Battle press that ends at the menu again (no server, a refused join) is tried this often.
constexpr int triesToFindARoom = 5;
constexpr float betweenTries = 3.0f;
// A player sent to one room does not wait there alone. One that made its own room looks for
// another after a while: two computer players back at the menu at once may each have made one.
constexpr float aloneInANamedRoom = 3.0f;
constexpr float patienceFrom = 10.0f, patienceTo = 16.0f;

rooms::views::RoomService* roomsOf(engine::Engine& engine) {
    return engine.system<rooms::views::RoomService>();
}
}  // namespace

struct ComputerPeer::Battle {
    Battle(CastleMultiplayer& own, std::uint64_t seed, PlayStyle style) : castle(&own), strategy(seed, style) {}
    engine::Ref<CastleMultiplayer> castle;
    OnlineStrategy strategy;
    std::string side, opponent;
    float nextThought = 0, nextProgress = progressEvery;
    float sinceOver = 0;
    int moveOrders = 0;
    bool reported = false, leaving = false;
    std::optional<nlohmann::json> ending;  // the end's figures, as the result panel shows them
    std::string endedAs;                   // "victory" or "defeat"
    std::vector<engine::ObjRef> ownSeen;   // own units on the field, to count those that fall
    rooms::TrafficCounts trafficAtStart;
    int lost = 0;
    OnlineSummary last;                    // the last look, for a battle whose castle went
};

ComputerPeer::ComputerPeer(engine::Engine& engine, ComputerPeerOptions options)
    : engine_(engine), options_(std::move(options)), rng_(options_.seed) {}

ComputerPeer::~ComputerPeer() = default;

bool ComputerPeer::begin() {
    if (!rooms::isValidNickname(options_.name) || options_.name.empty()) {
        fail("the name '" + options_.name + "' cannot be used online: 1 to 32 bytes, no control characters");
        return false;
    }
    random::seed(options_.seed);
    recorder_ = std::make_unique<autoplay::BattleRecorder>(engine_, options_.eventsFile);
    if (!recorder_->fileOk()) {
        fail("cannot write the event file " + options_.eventsFile);
        return false;
    }
    recorder_->watch([this](std::string_view event, const nlohmann::json& details) {
        if (battle_ && (event == "victory" || event == "defeat")) {
            battle_->endedAs = event;
            battle_->ending = details;
        }
    });
    // Another name stored in this profile: the name screen shows, and the player types its own.
    const std::string key(prefs::username);
    if (engine_.preferences().getString(key) != options_.name) engine_.preferences().setString(key, "");
    engine_.loadSceneNow(std::string(frontend::scenes::onlineMenu));
    return true;
}

void ComputerPeer::fail(const std::string& why) {
    engine::logError("computer player: {}", why);
    failed_ = true;
}

CastleMultiplayer* ComputerPeer::ownCastle() const {
    return CastleMultiplayer::LocalCastle ? CastleMultiplayer::LocalCastle->get<CastleMultiplayer>() : nullptr;
}

bool ComputerPeer::press(std::string_view path) {
    const auto at = autoplay::pressPointOf(engine_, engine_.objects().find(path));
    if (!at) return false;
    script_.click(*at);
    script_.wait(1);
    return true;
}

void ComputerPeer::beforeFrame() {
    if (!failed_ && !done_) {
        const std::string scene = engine_.activeSceneName();
        if (scene != scene_) {
            // A battle scene left before its result was reported: the other player left, or
            // this one did at the time bound.
            if (battle_ && !battle_->reported) endBattle("the battle was left before its end");
            battle_.reset();
            scene_ = scene;
            menuWait_ = 0;
        }
        if (engine_.objects().findOfType<MainMenu>())
            menuStep();
        else if (engine_.objects().findOfType<InitializeGame>())
            battleStep();
        else
            waitingStep();
    }
    script_.feed(engine_.input());
}

void ComputerPeer::menuStep() {
    MainMenu* menu = engine_.objects().findOfType<MainMenu>();
    if (!script_.idle()) return;
    menuWait_ += engine_.time().unscaledDelta;
    if (menuWait_ < readTheMenu) return;
    if (gamesPlayed_ >= options_.games) {
        done_ = true;
        return;
    }
    if (menu->nameScreen && menu->nameScreen->activeSelf()) {
        press("Name input");
        script_.type(options_.name);
        if (!press("Confirm button")) fail("the name screen has no confirm button on the screen");
        menuWait_ = 0;
        return;
    }
    if (menu->isConnecting) return;
    if (waitingForRoom_) {  // Battle was pressed and the menu is back: that try came to nothing
        waitingForRoom_ = false;
        if (!roomToJoin().empty()) return fail("the room '" + roomToJoin() + "' cannot be joined");
        if (++attempts_ >= triesToFindARoom)
            return fail("no room could be joined or made in " + std::to_string(triesToFindARoom) + " tries");
        menuWait_ = readTheMenu - betweenTries;
        return;
    }
    // Two players back at the menu together would press Battle in the same instant.
    if (menuWait_ < readTheMenu + hesitation_) return;
    if (menu->mainUI && menu->mainUI->activeSelf() && press("Battle button")) {
        waitingForRoom_ = true;
        menuWait_ = 0;
        hesitation_ = std::uniform_real_distribution<float>(0, 2)(rng_);
        patience_ = std::uniform_real_distribution<float>(patienceFrom, patienceTo)(rng_);
    }
}

// The waiting room: alone there too long, the player leaves and looks again (or, sent to one
// room by name, leaves for good).
void ComputerPeer::waitingStep() {
    waitingForRoom_ = false;
    rooms::views::RoomService* service = roomsOf(engine_);
    const bool alone = service && service->client().inRoom() && service->client().playerCount() < 2;
    menuWait_ = alone ? menuWait_ + engine_.time().unscaledDelta : 0;
    const bool named = !roomToJoin().empty();
    if (menuWait_ < (named ? aloneInANamedRoom : patience_) || !engine_.objects().findOfType<Lobby>() ||
        !script_.idle())
        return;
    engine::logInfo("computer player: alone in the room for {:.0f} s; leaving it", menuWait_);
    if (named) gamesPlayed_ = options_.games;  // the player it came for is gone
    if (!press("Leave button")) service->client().leaveRoom();
    menuWait_ = 0;
}

void ComputerPeer::startBattle(CastleMultiplayer& own) {
    attempts_ = 0;
    recorder_->reset();
    battle_ = std::make_unique<Battle>(own, options_.seed * 7919 + static_cast<std::uint64_t>(gamesPlayed_),
                                       options_.style);
    battle_->side = sideName(own.master);
    if (rooms::views::RoomService* service = roomsOf(engine_)) {
        if (const auto other = service->client().nextPlayer()) battle_->opponent = other->nickname;
        battle_->trafficAtStart = service->client().traffic();
    }
    engine::logInfo("computer player: battle {} as the {} against {}", gamesPlayed_ + 1,
                    own.master ? "master client" : "client", battle_->opponent);
}

void ComputerPeer::battleStep() {
    waitingForRoom_ = false;
    CastleMultiplayer* own = ownCastle();
    if (!battle_ && own && own->initialized() && own->gameUI) startBattle(*own);
    if (!battle_ || battle_->reported) {
        if (battle_ && battle_->reported && !battle_->leaving && script_.idle()) {
            battle_->sinceOver += engine_.time().unscaledDelta;
            // Back to the online menu from the result panel, as a player does.
            if (battle_->sinceOver >= readTheResult) battle_->leaving = press("Menu button");
        }
        return;
    }
    Battle& b = *battle_;
    if (!b.castle) return;  // the room took the castle; the scene change reports the battle
    CastleMultiplayer& castle = *b.castle;
    countLosses(castle);
    b.last = look();
    if (castle.battleEnded) return endBattle(nullptr);
    if (castle.battleDuration >= options_.maxSeconds) {
        endBattle("the time bound was reached");
        if (rooms::views::RoomService* service = roomsOf(engine_)) service->client().leaveRoom();
        return;
    }
    const bool controls = castle.gameUI && castle.gameUI->gamePanel && castle.gameUI->gamePanel->activeInHierarchy();
    if (!controls || !script_.idle() || castle.battleDuration < b.nextThought) return;
    b.nextThought = castle.battleDuration + thinkEvery;
    OnlineDriver driver(engine_, castle, script_);
    const OnlineView view = driver.view();
    const autoplay::PlayerAction action = b.strategy.next(view);
    const bool done = driver.perform(action);
    if (done && action.kind == autoplay::PlayerAction::Kind::moveSelected) ++b.moveOrders;
    if (action.kind != autoplay::PlayerAction::Kind::none)
        engine::logDebug("computer player at {:.1f} s: action {} troop {} at ({:.1f}, {:.1f}) {}; sees {} own, {} enemies",
                         castle.battleDuration, static_cast<int>(action.kind), action.troop, action.point.x,
                         action.point.z, done ? "done" : "not possible", view.own.size(), view.enemies.size());
}

// Own units that were on the field and are gone have fallen (the result then gives the count).
void ComputerPeer::countLosses(const CastleMultiplayer& castle) {
    Battle& b = *battle_;
    b.lost += static_cast<int>(std::erase_if(b.ownSeen, [](const engine::ObjRef& u) { return !u; }));
    for (engine::SceneObject* o :
         engine_.objects().findAllWithTag(castle.master ? castle.masterClientUnit : castle.clientUnit))
        if (std::find(b.ownSeen.begin(), b.ownSeen.end(), o) == b.ownSeen.end()) b.ownSeen.emplace_back(o);
}

OnlineSummary ComputerPeer::look() const {
    OnlineSummary s = battle_->last;
    s.game = gamesPlayed_ + 1;
    s.side = battle_->side;
    s.opponent = battle_->opponent;
    s.troopsPlaced = recorder_->count("troop placed");
    s.bombs = recorder_->count("bomb dropped");
    s.moveOrders = battle_->moveOrders;
    s.kills = recorder_->count("enemy killed");
    s.losses = battle_->lost;
    if (const rooms::views::RoomService* service = roomsOf(engine_)) {
        const rooms::TrafficCounts& now = service->client().traffic();
        const rooms::TrafficCounts& then = battle_->trafficAtStart;
        s.callsSent = now.callsSent - then.callsSent;
        s.callsReceived = now.callsReceived - then.callsReceived;
        s.entriesSent = now.entriesSent - then.entriesSent;
        s.entriesReceived = now.entriesReceived - then.entriesReceived;
    }
    const CastleMultiplayer* castle = battle_->castle.get();
    if (!castle) return s;
    const OnlineView v = onlineViewOf(engine_, *castle);
    s.battleSeconds = castle->battleDuration;
    s.gold = castle->gold;
    s.ownUnits = static_cast<int>(v.own.size());
    s.enemyUnits = static_cast<int>(v.enemies.size());
    if (!v.strengthsKnown) return s;  // the other castle left with its player: the last figures stand
    s.ownCastle = v.ownStrength;
    s.enemyCastle = v.enemyStrength;
    s.ownCastleStart = v.ownStrengthStart;
    s.enemyCastleStart = v.enemyStrengthStart;
    return s;
}

// `why` empty: the battle came to its result; else why it ends without one.
void ComputerPeer::endBattle(const char* why) {
    Battle& b = *battle_;
    OnlineSummary s = b.castle ? look() : b.last;
    if (!why && b.ending) {
        s.result = b.endedAs;
        s.battleSeconds = b.ending->value("battleSeconds", s.battleSeconds);
        s.kills = b.ending->value("kills", s.kills);
        s.losses = b.ending->value("losses", s.losses);
    } else if (why) {
        s.result = "unfinished";
        engine::logInfo("computer player: {}", why);
    }
    b.reported = true;
    ++gamesPlayed_;
    report(s);
}

void ComputerPeer::report(const OnlineSummary& summary) {
    summaries_.push_back(summary);
    std::printf("%s\n", options_.json ? summary.toJson().dump().c_str() : summary.toText().c_str());
    std::fflush(stdout);
    recorder_->flush();
}

bool ComputerPeer::afterFrame() {
    if (failed_ || done_) return false;
    if (battle_ && !battle_->reported && battle_->castle && !options_.quiet) {
        Battle& b = *battle_;
        if (b.castle->battleDuration >= b.nextProgress) {
            b.nextProgress += progressEvery;
            std::printf("%s\n", look().progressLine().c_str());
            std::fflush(stdout);
        }
    }
    return true;
}

// A battle cut short by the run's end still tells what it came to; the server hears goodbye.
void ComputerPeer::finish() {
    if (battle_ && !battle_->reported) endBattle("the run ended during the battle");
    rooms::views::RoomService* service = roomsOf(engine_);
    if (!service || !service->client().isConnected()) return;
    service->client().disconnect();
    for (int i = 0; i < 50 && service->client().isConnected(); ++i) {
        service->client().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
}  // namespace game::online
