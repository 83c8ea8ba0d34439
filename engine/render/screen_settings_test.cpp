#include "engine/render/screen_settings.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {
// The desktop front end applies the settings when the change count moves, so it must move on
// every real change and only then.
TEST(ScreenSettings, ChangeCountMovesOnRealChangesOnly) {
    ScreenSettings s;
    EXPECT_TRUE(s.pointerImage().isDefault());
    EXPECT_EQ(s.sleepTimeout(), SleepTimeout::systemSetting);
    std::uint64_t seen = s.changeCount();
    auto changed = [&] {
        const bool moved = s.changeCount() != seen;
        seen = s.changeCount();
        return moved;
    };

    s.setPointerImage({"cursor"}, {0, 0});
    EXPECT_TRUE(changed());
    s.setPointerImage({"cursor"}, {0, 0});
    EXPECT_FALSE(changed());
    s.setPointerImage({"cursor"}, {4, 4});
    EXPECT_TRUE(changed()) << "a new hot spot is a change";
    EXPECT_EQ(s.pointerImage(), (PointerImage{{"cursor"}, {4, 4}}));
    s.setPointerImage({"cursor selection"});
    EXPECT_TRUE(changed());
    s.resetPointerImage();
    EXPECT_TRUE(changed());
    EXPECT_TRUE(s.pointerImage().isDefault());

    s.setSleepTimeout(SleepTimeout::never);
    EXPECT_TRUE(changed());
    s.setSleepTimeout(SleepTimeout::never);
    EXPECT_FALSE(changed());
    s.setFullscreen(true);
    EXPECT_TRUE(changed());
    EXPECT_TRUE(s.fullscreen());
}
}  // namespace
}  // namespace engine
