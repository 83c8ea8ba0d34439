#include "game/battle/touch_layout.hpp"

#include <nlohmann/json.hpp>

namespace game::battle {
void TouchLayout::sceneLoaded(engine::Engine& engine, const nlohmann::json& settings) {
    if (!wanted_ || !settings.is_object()) return;
    const auto it = settings.find("touchLayout");
    if (it == settings.end() || !it->is_string()) return;
    engine.place(it->get<std::string>(), {0, 0, 0}, engine::Quat(1, 0, 0, 0));
}

void installBattleSystems(engine::Engine& engine, bool touch) {
    // The minimap camera draws into this texture; the minimap view's image shows it.
    engine.assets().addBuiltin(engine::AssetKind::sprite, minimapTexture);
    if (auto* layout = engine.system<TouchLayout>()) return layout->setWanted(touch);
    engine.addSystem<TouchLayout>(touch);
}
}  // namespace game::battle
