#pragma once
// The four camera values of the settings menu: key, the camera's class-wide value, its slider.
#include <array>
#include <string_view>

#include "game/camera/cam_controller.hpp"
#include "game/common/pref_keys.hpp"
#include "game/frontend/settings.hpp"

namespace game::frontend {
struct CameraValue {
    std::string_view key;
    float* value;
    engine::Ref<engine::ui::Slider> Settings::*slider;
};

// In the order the menu applies them.
inline const std::array<CameraValue, 4>& cameraValues() {
    using camera::CamController;
    static const std::array<CameraValue, 4> values{{
        {prefs::camMoveSpeed, &CamController::movespeed, &Settings::camMoveSpeedSlider},
        {prefs::camZoomSpeed, &CamController::zoomSpeed, &Settings::camZoomSpeedSlider},
        {prefs::camMouseSensitivity, &CamController::mouseSensitivity, &Settings::camMouseSensitivitySlider},
        {prefs::camClampAngle, &CamController::clampAngle, &Settings::camClampAngleSlider},
    }};
    return values;
}

// A missing control reads as 0 and shows nothing: the scene's fault, not the menu's.
inline float valueOf(const engine::Ref<engine::ui::Slider>& slider) {
    return slider ? slider->value() : 0.0f;
}
inline void show(const engine::Ref<engine::ui::Slider>& slider, float value) {
    if (slider) slider->setValue(value);
}
inline void show(const engine::Ref<engine::ui::Dropdown>& dropdown, int index) {
    if (dropdown) dropdown->setValue(index);
}
}  // namespace game::frontend
