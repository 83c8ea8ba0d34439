// One online player as its own process: the game as composed, on the shipped content, started at
// the online menu with a nickname; presses Battle and reports what a player would see, one line
// each: "scene NAME" on every scene change, "banner OWN vs OTHER" once the start banner is
// filled, "castles N" whenever the number of castles this peer sees in the battle changes. Standard input: "quit" leaves the room service and ends the process.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/composition/composition.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "rooms/views/room_service.hpp"

namespace {
bool quitAsked() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0) return false;
    std::string line;
    return !std::getline(std::cin, line) || line == "quit";
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string labelText(engine::Engine& engine, const char* path) {
    engine::SceneObject* object = engine.objects().find(path);
    const auto* label = object ? object->get<engine::ui::Label>() : nullptr;
    return label ? label->text : "";
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: online_player ASSETS NICKNAME\n");
        return 2;
    }
    engine::Engine engine({.assetsDir = argv[1]}, sandkeep::makeRegistry());
    sandkeep::installServices(engine, false);
    engine.preferences().setString("Username", argv[2]);
    engine.loadSceneNow("Start Menu");
    engine.step(1.0f / 60);
    engine.objects().find("Online UI/Main panel/Battle button")->get<engine::ui::Button>()->click();

    std::string scene, banner;
    std::size_t castles = 0;
    auto last = std::chrono::steady_clock::now();
    while (!quitAsked()) {
        const auto now = std::chrono::steady_clock::now();
        engine.step(std::chrono::duration<float>(now - last).count());
        last = now;
        if (engine.activeSceneName() != scene) say("scene " + (scene = engine.activeSceneName()));
        const std::string own = labelText(engine, "Battle UI/Start banner/Own name");
        if (!own.empty() && banner.empty())
            say(banner = "banner " + own + " vs " + labelText(engine, "Battle UI/Start banner/Other name"));
        const std::size_t seen =
            engine.objects().findAllOfType(engine::typeId<game::online::CastleMultiplayer>()).size();
        if (scene == "Online battle" && seen != castles) say("castles " + std::to_string(castles = seen));
        if (scene != "Online battle") banner.clear();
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
