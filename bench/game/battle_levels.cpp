// Plays campaign levels headless with the autoplay player and prints one summary line each:
//   battle_levels [first [last [seed [max-seconds [passive|active [events-file]]]]]]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/battle/autoplay/autoplay.hpp"
#include "tests/battle/battle_world.hpp"

int main(int argc, char** argv) {
    const int first = argc > 1 ? std::atoi(argv[1]) : 1;
    const int last = argc > 2 ? std::atoi(argv[2]) : first;
    const auto seed = static_cast<std::uint64_t>(argc > 3 ? std::atoll(argv[3]) : 1);
    const float maxSeconds = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 600.0f;
    const bool passive = argc > 5 && std::string(argv[5]) == "passive";
    for (int level = first; level <= last; ++level) {
        battle_e2e::ShippedWorld shipped;
        game::battle::AutoplayOptions o;
        o.level = level;
        o.seed = seed;
        o.maxSeconds = maxSeconds;
        o.passive = passive;
        o.quiet = true;
        o.json = true;
        if (argc > 6) o.eventsFile = argv[6];
        if (game::battle::runAutoplay(shipped.world.engine(), o) != 0) return 1;
    }
    return 0;
}
