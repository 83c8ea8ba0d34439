#include "game/camera/camrotate.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.hpp"
#include "game/common/pref_keys.hpp"

namespace game::camera {
void camrotate::describe(engine::Registry& registry) {
    registry.add<camrotate>("camrotate").op("camrotation", &camrotate::camrotation);
}

void camrotate::onFirstActive() {
    engine().preferences().setInt(prefs::camera, 1);
}

void camrotate::camrotation() {
    if (engine::Camera* camera = engine::Camera::main(engine())) {
        engine::SceneObject& view = camera->object();
        const engine::Quat quarter = glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 1, 0));
        view.setLocalRotation(view.localRotation() * quarter);
    }
    engine::PreferencesStore& store = engine().preferences();
    store.setInt(prefs::camera, store.getInt(prefs::camera) == 1 ? 0 : 1);
}
}  // namespace game::camera
