#include "game/camera/camrotate.hpp"

#include "engine/render/camera.hpp"
#include "game/camera/camera_moves.hpp"
#include "game/common/pref_keys.hpp"

namespace game::camera {
void camrotate::describe(engine::Registry& registry) {
    registry.add<camrotate>("camrotate").op("camrotation", &camrotate::camrotation);
}

void camrotate::onFirstActive() {
    engine().preferences().setInt(prefs::camera, 1);
}

// A turn about the camera's own up axis would roll a tilted battle camera onto its side, looking
// at the horizon; the turn goes round the vertical through the point it looks at instead.
void camrotate::camrotation() {
    if (engine::Camera* camera = engine::Camera::main(engine())) quarterTurn(camera->object());
    engine::PreferencesStore& store = engine().preferences();
    store.setInt(prefs::camera, store.getInt(prefs::camera) == 1 ? 0 : 1);
}
}  // namespace game::camera
