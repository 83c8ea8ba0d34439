#pragma once
// A headless world for the level select and the battle's menus: the engine services the menus
// use, the front end's and the progression's types, a throw-away content folder with the tap
// sound, a build list and a scene for every name these menus load, and a journal of the ad
// requests. Screens are built in code, seen from above by a main camera.
#include <string>

#include "game/frontend/test_support.hpp"
#include "game/progression/progression_types.hpp"

namespace game::progression::testing {
inline void registerMenus(engine::Registry& r) {
    frontend::testing::registerAll(r);
    registerProgressionTypes(r);
}

inline engine::testing::TempAssets& withMenuContent(engine::testing::TempAssets& assets) {
    frontend::testing::withFrontEndContent(assets);
    assets.write("scenes/scene1.json", R"({"objects": [{"name": "Battle"}]})");
    assets.write("build.json", R"({"scenes": ["menu", "levelselect", "scene1"]})");
    return assets;
}

class MenusWorld : public frontend::testing::FrontEndWorld {
  public:
    MenusWorld() : FrontEndWorld(registerMenus, withMenuContent) {}

    std::string scene() { return engine().activeSceneName(); }
    const std::vector<std::string>& ads() const { return outside.entries; }
};
}  // namespace game::progression::testing
