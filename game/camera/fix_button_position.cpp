/*
 * Works out a shift from the aspect ratio and adds it to the local x once; the starting x is
 * stored first because both the sign and the final position come from it.
 */
#include "game/camera/fix_button_position.hpp"

namespace game::camera {
// The bands are tested in this order, so 1.67 itself shifts nothing and 1.6 falls in the third.
std::optional<float> buttonShift(float r, float initialPosition) {
    const float s = initialPosition >= 0 ? 1.0f : -1.0f;
    if (r > 1.6f && r <= 1.67f) return 0;
    // At 1920x1080 the ratio is about 1.7778, so a button at 100 moves 0.1078 * 3.4, about 0.366,
    // outwards.
    if (r > 1.67f && r <= 1.78f) return s * (r - 1.67f) * 3.4f;
    if (r >= 1.5f && r <= 1.6f) return -s * (1.67f - r) * 3.0f;
    if (r >= 1.3f && r < 1.5f) return -s * (1.67f - r) * 5.2f;
    return std::nullopt;
}

void fixButtonPositionOnAllResolutions::describe(engine::Registry& registry) {
    registry.add<fixButtonPositionOnAllResolutions>("fixButtonPositionOnAllResolutions")
        .field("initialPosition", &fixButtonPositionOnAllResolutions::initialPosition)
        .field("positionFix", &fixButtonPositionOnAllResolutions::positionFix);
}

void fixButtonPositionOnAllResolutions::onFirstActive() {
    engine::SceneObject& button = object();
    initialPosition = button.localPosition().x;
    const engine::Vec2 screen = engine().screenSize();
    const float ratio = screen.x / screen.y;
    // Outside the bands positionFix keeps the value it had, which is still added below.
    if (const std::optional<float> shift = buttonShift(ratio, initialPosition)) positionFix = *shift;
    engine::Vec3 p = button.localPosition();
    p.x = initialPosition + positionFix;
    button.setLocalPosition(p);
}
}  // namespace game::camera
