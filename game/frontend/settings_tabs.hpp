#pragma once
// The settings menu's four tabs: the tab of the panel on show is lit, so a player sees where
// they are; the others keep the colours they were made with.
#include <array>

#include "engine/core/object_store.hpp"
#include "engine/core/scene_object.hpp"

namespace game::frontend {
class SettingsTabs {
  public:
    // Tab objects by name, in panel order: general, music, lighting, camera.
    static constexpr std::array<const char*, 4> names = {"General tab", "Music tab", "Lighting tab", "Camera tab"};
    static constexpr engine::Color lit{0.95f, 0.76f, 0.43f, 1};
    static constexpr engine::Color litCaption{0.23f, 0.13f, 0.05f, 1};

    void find(engine::ObjectStore& objects);
    // Lights tab `shown` (0 to 3) and puts the others back.
    void mark(std::size_t shown);

  private:
    struct Tab {
        engine::ObjRef object;
        engine::Color face, caption;
    };
    std::array<Tab, 4> tabs_;
};
}  // namespace game::frontend
