#pragma once
// Box selection on the own castle: while selection mode is on, dragging the pointer draws a
// rectangle on the screen and selects the own units inside it. Selection only adds units; the
// castle's ClearSelection takes them all away.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_rect.hpp"

namespace game::online {
class CastleMultiplayer;
class GameUI;

// The drag's rectangle in screen pixels, and the rule for what is inside it: the edges count, so
// a drag of zero size takes in exactly what is under its start point.
struct DragBox {
    engine::Vec2 centre{0, 0};
    engine::Vec2 halfSize{0, 0};
    bool contains(engine::Vec2 screenPoint) const {
        return std::abs(screenPoint.x - centre.x) <= halfSize.x && std::abs(screenPoint.y - centre.y) <= halfSize.y;
    }
};
DragBox dragBox(engine::Vec2 start, engine::Vec2 pointer);

class BoxSelectUnits : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::Ref<engine::ui::Image> box;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::LayoutRect> boxTransform;
    engine::Vec3 startPos{0, 0, 0};  // pixels, where the drag began
    bool isSelecting = false;
    std::string targetTag;  // the own side's unit tag

    void Initialize(GameUI& gameUI, CastleMultiplayer& castle);
    void tick() override;

  private:
    bool moveMode() const;
    void selectInside(const DragBox& drag);
};
}  // namespace game::online
