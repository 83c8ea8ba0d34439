// One online player as its own process: the game as composed, on the shipped content, started at
// the online menu with a nickname. It presses Battle, then plays what standard input says through
// the real input path (clicks on the battle screen's buttons and on the ground, drags, right
// clicks) and reports what a player would see, one line each.
//
// Usage: online_player ASSETS NICKNAME [--short-battle] [--window WxH] [--touch]
//   --short-battle  a test's tuning of the castle template: castle parts of strength 5, gold and
//                   a loaded bomb at once, troops anywhere on the field
//   --window WxH    play in a window (needs a display), so that "shot" can take screenshots
//   --touch         the battle's touch layout ("Mobile multiplayer"); the mouse acts as a finger
//
// Commands: quit | troop I | tap X Z | bomb X Z | select X1 Z1 X2 Z2 | move X Z | menu | shot PATH
// Reports:  scene NAME (after "ads N", the full-screen ads asked for so far) | banner OWN vs OTHER |
//           started (both castles set up) | gold N | unit ID master|client | gone ID | kill TEXT |
//           result TITLE DURATION ENEMIES ALLIES | shot PATH | refused COMMAND (what it cannot do now)
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "engine/ui/label.hpp"
#include "game/common/autoplay/input_script.hpp"
#include "game/common/autoplay/screen_point.hpp"
#include "game/common/ad_requests.hpp"
#include "game/common/battle_texts.hpp"
#include "game/composition/composition.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/unit.hpp"
#include "rooms/views/room_service.hpp"
#if SANDKEEP_HAS_PLATFORM_DESKTOP
#include "platform/desktop/front_end.hpp"
#endif

namespace {
using game::online::CastleMultiplayer;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The next whole line of standard input, without waiting; "quit" once the input is closed.
std::optional<std::string> nextCommand() {
    static std::string pending;
    static bool closed = false;
    for (pollfd in{STDIN_FILENO, POLLIN, 0}; !closed && poll(&in, 1, 0) > 0;) {
        char chunk[512];
        const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) closed = true;
        else pending.append(chunk, static_cast<std::size_t>(n));
    }
    const std::size_t end = pending.find('\n');
    if (end == std::string::npos) return closed ? std::optional<std::string>("quit") : std::nullopt;
    std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    return line;
}

std::string labelText(engine::Engine& engine, const char* path) {
    engine::SceneObject* object = engine.objects().findIncludingInactive(path);
    const auto* label = object ? object->getInChildren<engine::ui::Label>(true) : nullptr;
    return label ? label->text : "";
}

void shortenTheBattle(engine::Engine& engine) {
    auto* castle = engine.templates().get("Online castle").get<CastleMultiplayer>();
    for (game::online::CastlePart& part : castle->castleParts) part.strength = 5;
    castle->goldAmount = castle->maxGold = 2000;
    castle->bombLoadingSpeed = 10;
    castle->ownHalfOnly = false;
}

// What the player sees, reported as it changes.
class Watcher {
  public:
    explicit Watcher(engine::Engine& engine) : engine_(engine) {}

    void look() {
        if (engine_.activeSceneName() != scene_) {
            say("ads " + std::to_string(game::AdRequests::requestCount()));
            say("scene " + (scene_ = engine_.activeSceneName()));
            banner_ = started_ = result_ = false;
            gold_ = -1;
            units_.clear();
            kills_.clear();
        }
        if (scene_ != "Online battle") return;
        lookAtTheStart();
        lookAtTheUnits();
        lookAtTheKills();
        lookAtTheResult();
    }

  private:
    void lookAtTheStart() {
        const std::string own = labelText(engine_, "Battle UI/Start banner/Own name");
        if (!banner_ && !own.empty()) {
            banner_ = true;
            say("banner " + own + " vs " + labelText(engine_, "Battle UI/Start banner/Other name"));
        }
        std::vector<CastleMultiplayer*> castles;
        engine_.objects().findAllOfType(castles);
        const bool both = castles.size() == 2 && castles[0]->initialized() && castles[1]->initialized();
        if (both && !started_) say("started");
        started_ = started_ || both;
        if (CastleMultiplayer::LocalCastle)
            if (const auto* own = CastleMultiplayer::LocalCastle->get<CastleMultiplayer>(); own && own->gold != gold_)
                say("gold " + game::shortestDecimal(gold_ = own->gold));
    }

    void lookAtTheUnits() {
        std::set<int> here;
        for (engine::Component* c : engine_.objects().findAllOfType(engine::typeId<game::online::Unit>())) {
            const engine::SceneObject& o = c->object();
            const auto* view = o.get<rooms::views::RoomView>();
            if (!view || o.tag().empty()) continue;  // the client learns the side with "SetLocalState"
            here.insert(view->id());
            if (units_.insert(view->id()).second)
                say("unit " + std::to_string(view->id()) + (o.tag() == "Master unit" ? " master" : " client"));
        }
        for (auto it = units_.begin(); it != units_.end();)
            if (!here.contains(*it)) {
                say("gone " + std::to_string(*it));
                it = units_.erase(it);
            } else {
                ++it;
            }
    }

    void lookAtTheKills() {
        engine::SceneObject* list = engine_.objects().findIncludingInactive("Battle UI/Game panel/Kill list");
        if (!list) return;
        for (engine::SceneObject* line : list->children())
            if (kills_.insert({line, line->generation()}).second)
                say("kill " + line->get<engine::ui::Label>()->text);
    }

    void lookAtTheResult() {
        engine::SceneObject* panel = engine_.objects().findIncludingInactive("Battle UI/Result panel");
        if (result_ || !panel || !panel->activeSelf()) return;
        result_ = true;
        say("result " + labelText(engine_, "Result title") + " " + labelText(engine_, "Result duration") + " " +
            labelText(engine_, "Result enemies") + " " + labelText(engine_, "Result allies"));
    }

    engine::Engine& engine_;
    std::string scene_;
    bool banner_ = false, started_ = false, result_ = false;
    float gold_ = -1;
    std::set<int> units_;
    std::set<std::pair<engine::SceneObject*, std::uint32_t>> kills_;
};

// Commands as a player's hands: clicks and drags laid out frame by frame.
class Hands {
  public:
    explicit Hands(engine::Engine& engine) : engine_(engine) {}

    // False for a command it does not know or cannot carry out now.
    bool take(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        float x = 0, z = 0, x2 = 0, z2 = 0;
        if (verb == "troop") {
            std::string index;
            words >> index;
            return press("Battle UI/Game panel/Troop buttons/" + index);
        }
        if (verb == "tap" && words >> x >> z) return click(x, z, 0);
        if (verb == "move" && words >> x >> z) return click(x, z, 1);
        if (verb == "bomb" && words >> x >> z) return press("Bomb button") && (script_.wait(2), click(x, z, 0));
        if (verb == "select" && words >> x >> z >> x2 >> z2) {
            const auto from = game::autoplay::screenPointOf(engine_, {x, 0, z});
            const auto to = game::autoplay::screenPointOf(engine_, {x2, 0, z2});
            if (!from || !to || !press("Selection button")) return false;
            script_.wait(2);
            script_.drag(*from, *to, 8);
            return true;
        }
        if (verb == "menu") return press("Menu button");
        return false;
    }
    void feed() { script_.feed(engine_.input()); }

  private:
    bool press(const std::string& button) {
        const auto at = game::autoplay::pressPointOf(engine_, engine_.objects().find(button));
        if (!at) return false;
        script_.click(*at);
        script_.wait(1);
        return true;
    }
    bool click(float x, float z, int button) {
        const auto at = game::autoplay::screenPointOf(engine_, {x, 0, z});
        if (!at) return false;
        script_.click(*at, button);
        script_.wait(1);
        return true;
    }

    engine::Engine& engine_;
    game::autoplay::InputScript script_;
};

struct Settings {
    std::string assets, nickname;
    bool shortBattle = false;
    bool touch = false;
    int width = 0, height = 0;  // a window when set
};

std::optional<Settings> parse(int argc, char** argv) {
    if (argc < 3) return std::nullopt;
    Settings s{argv[1], argv[2]};
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--short-battle")
            s.shortBattle = true;
        else if (a == "--touch")
            s.touch = true;
        else if (a == "--window" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &s.width, &s.height) == 2)
            continue;
        else
            return std::nullopt;
    }
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    const std::optional<Settings> settings = parse(argc, argv);
    if (!settings) {
        std::fprintf(stderr, "usage: online_player ASSETS NICKNAME [--short-battle] [--window WxH] [--touch]\n");
        return 2;
    }
    engine::Engine engine({.assetsDir = settings->assets}, sandkeep::makeRegistry());
    sandkeep::installServices(engine, settings->touch);
    if (settings->shortBattle) shortenTheBattle(engine);
    engine.preferences().setString("Username", settings->nickname);
    Watcher watcher(engine);
    Hands hands(engine);
#if SANDKEEP_HAS_PLATFORM_DESKTOP
    // In a window the scripted input joins the window's own, after its events are read.
    std::unique_ptr<desktop::FrontEnd> window;
    if (settings->width > 0) {
        desktop::DesktopOptions options;
        options.width = settings->width;
        options.height = settings->height;
        options.touch = settings->touch;
        options.beforeStep = [&hands] { hands.feed(); };
        window = std::make_unique<desktop::FrontEnd>(engine, options);
    }
#endif
    engine.loadSceneNow("Start Menu");
    engine.step(1.0f / 60);
    engine.objects().find("Online UI/Main panel/Battle button")->get<engine::ui::Button>()->click();

    std::string shot;
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        const std::optional<std::string> command = nextCommand();
        if (command == "quit") break;
        if (command && command->starts_with("shot ")) shot = command->substr(5);
        else if (command && !hands.take(*command)) say("refused " + *command);
        const auto now = std::chrono::steady_clock::now();
        const float delta = std::chrono::duration<float>(now - last).count();
        last = now;
#if SANDKEEP_HAS_PLATFORM_DESKTOP
        if (window) {
            const bool capture = !shot.empty();
            if (capture) window->captureNextFrame();
            if (!window->frame(delta)) break;
            if (capture && desktop::writePng(shot, window->lastCapture())) say("shot " + shot);
            shot.clear();
        } else
#endif
        {
            hands.feed();
            engine.step(delta);
            if (!shot.empty()) say("refused shot " + std::exchange(shot, {}));
        }
        watcher.look();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto& rooms = engine.system<rooms::views::RoomService>()->client();
    rooms.disconnect();
    for (int i = 0; i < 20 && rooms.isConnected(); ++i) {
        engine.step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}
