#pragma once
// The battle's widgets where a touch screen wants them: the touch layout moves the troop cards and
// the right-hand buttons off the bottom of the screen, where the player's castle stands, and hides
// the widgets whose work its own buttons do. Desktop windows keep the places of the scene.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace game::battle {
struct WidgetPlace {
    std::string object;  // scene object name
    engine::Vec2 anchor{0, 0};  // both anchors at this fraction of the parent
    engine::Vec2 pivot{0, 0};
    engine::Vec2 offset{0, 0};

    static void describe(engine::RecordFields<WidgetPlace>& f);
};

class TouchPlaces : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    std::vector<WidgetPlace> places;
    std::vector<std::string> hidden;  // scene objects a touch screen does without

    void onFirstActive() override;
};
}  // namespace game::battle
