/*
 * Measures how long this player has waited alone and turns a press of the button into one request
 * for an opponent. tick decides whether the offer shows; PlayComputer makes the request and, once
 * it succeeds, ends the offer through asked_.
 */
#include "game/online/play_the_computer.hpp"

#include "engine/core/log.hpp"
#include "game/online/computer_opponents.hpp"
#include "game/online/room_access.hpp"

namespace game::online {
void PlayTheComputer::describe(engine::Registry& registry) {
    registry.add<PlayTheComputer>("PlayTheComputer")
        .field("button", &PlayTheComputer::button)
        .field("status", &PlayTheComputer::status)
        .field("waitSeconds", &PlayTheComputer::waitSeconds)
        .op("PlayComputer", &PlayTheComputer::PlayComputer);
}

void PlayTheComputer::onFirstActive() {
    if (button) button->setActive(false);
}

void PlayTheComputer::say(const char* text) {
    if (status) status->text = text;
}

void PlayTheComputer::tick() {
    const rooms::views::RoomService* service = roomServiceOf(*this);
    const bool alone = service && service->client().inRoom() && service->client().playerCount() == 1;
    // Only an unbroken wait counts: with waitSeconds at 10, a visitor after 9 seconds sets it back
    // to 0. Unscaled time keeps it in real seconds whatever the game's time scale.
    alone_ = alone ? alone_ + engine().time().unscaledDelta : 0;
    const bool offered = alone_ >= waitSeconds && !asked_ && engine().system<ComputerOpponents>();
    if (button && button->activeSelf() != offered) button->setActive(offered);
}

void PlayTheComputer::PlayComputer() {
    rooms::views::RoomService* service = roomServiceOf(*this);
    ComputerOpponents* opponents = engine().system<ComputerOpponents>();
    if (asked_ || !service || !opponents) return;
    std::string why;
    // A failed start leaves asked_ false, so the button stays and the player can try again.
    if (!opponents->startFor(service->client(), why)) {
        engine::logWarn("the computer opponent cannot be started: {}", why);
        say("The computer cannot play now. Waiting for another player...");
        return;
    }
    asked_ = true;
    if (button) button->setActive(false);
    say("The computer is on its way...");
}
}  // namespace game::online
