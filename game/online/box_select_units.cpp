/*
 * Turns a held pointer into a rectangle and marks the own side's units under it. Initialize takes
 * the widgets and settles which unit tag counts; tick then starts or ends the drag, lays out the
 * box and hands the same rectangle to selectInside. Units are tested in screen pixels; canvas
 * units serve only for the drawn size.
 */
#include "game/online/box_select_units.hpp"

#include "engine/render/camera.hpp"
#include "game/common/primary_pointer.hpp"
#include "game/online/castle_multiplayer.hpp"
#include "game/online/game_ui.hpp"
#include "game/online/mobile_multiplayer.hpp"
#include "game/online/unit.hpp"

namespace game::online {
// The absolute value makes the drag's direction irrelevant: (10, 80) to (50, 20) gives centre (30,
// 50) and half size (20, 30).
DragBox dragBox(engine::Vec2 start, engine::Vec2 pointer) {
    return {(start + pointer) * 0.5f, glm::abs(start - pointer) * 0.5f};
}

void BoxSelectUnits::describe(engine::Registry& registry) {
    registry.add<BoxSelectUnits>("BoxSelectUnits");
}

void BoxSelectUnits::Initialize(GameUI& gameUI, CastleMultiplayer& castle) {
    box = gameUI.selectionBox;
    canvas = gameUI.selectionCanvas;
    boxTransform = box ? box->object().get<engine::ui::LayoutRect>() : nullptr;
    if (boxTransform) {
        // tick places the rectangle by its centre, so another pivot would draw it away from the
        // area it selects.
        boxTransform->pivot = {0.5f, 0.5f};
        boxTransform->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    }
    if (box) box->object().setActive(false);
    const engine::SceneObject* firstPart =
        castle.castleParts.empty() ? nullptr : castle.castleParts.front().castlePart.get();
    // The side is read from the first part's tag, so the parts must be in place before this call;
    // without parts the client's tag is taken.
    const bool mastersSide = firstPart && firstPart->compareTag(castle.masterClientCastle);
    targetTag = mastersSide ? castle.masterClientUnit : castle.clientUnit;
}

// A tap gives a move order instead of starting a box.
bool BoxSelectUnits::moveMode() const {
    // The flag is static and can outlast a scene, so it counts only where the touch layout's
    // object exists.
    return MobileMultiplayer::selectionModeMove && engine().objects().find("Mobile multiplayer") != nullptr;
}

void BoxSelectUnits::tick() {
    const engine::InputState& input = engine().input();
    const engine::Vec2 pointer = primaryPosition(input);
    if (primaryDown(input) && !moveMode()) {
        startPos = {pointer.x, pointer.y, 0};
        isSelecting = true;
        if (box) box->object().setActive(true);
    } else if (primaryUp(input)) {
        isSelecting = false;
        if (box) box->object().setActive(false);
    }
    // The press frame already selects; the release frame stops here and adds nothing.
    if (!isSelecting) return;
    const DragBox drag = dragBox({startPos.x, startPos.y}, pointer);
    if (boxTransform) {
        boxTransform->setScreenPosition(drag.centre);
        boxTransform->size = canvas ? canvas->toCanvasUnits(drag.halfSize * 2.0f) : drag.halfSize * 2.0f;
    }
    selectInside(drag);
}

void BoxSelectUnits::selectInside(const DragBox& drag) {
    const engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return;
    for (engine::Component* c : engine().objects().findAllOfType(engine::typeId<Unit>())) {
        auto* unit = static_cast<Unit*>(c);
        const engine::Vec3 onScreen = camera->worldToScreenPoint(unit->object().position());
        if (drag.contains({onScreen.x, onScreen.y}) && unit->object().compareTag(targetTag)) unit->selected = true;
    }
}
}  // namespace game::online
