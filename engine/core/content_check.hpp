#pragma once
// Reads every scene of the assets folder and every template, and lists every fault at once.
#include <string>
#include <vector>

namespace engine {
class Engine;

struct ContentReport {
    int scenes = 0;
    int templates = 0;
    std::vector<std::string> errors;
};

ContentReport checkAllContent(Engine& engine);
}  // namespace engine
