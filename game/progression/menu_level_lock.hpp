#pragma once
// The level select's lock covers: one per level 2 to 25, hidden once the level before has been won.
// The progress is read once, when the display first becomes active; a level won in battle shows
// as open the next time the level select starts.
#include "engine/core/engine.hpp"

namespace game::progression {
class MenuLevelLock : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    static constexpr int firstCoveredLevel = 2;
    static constexpr int lastCoveredLevel = 25;

    // The lock cover of each level, set in the scene; while a cover is active its level is locked.
    engine::ObjRef level2Unlocked, level3Unlocked, level4Unlocked, level5Unlocked, level6Unlocked,
        level7Unlocked, level8Unlocked, level9Unlocked, level10Unlocked, level11Unlocked, level12Unlocked,
        level13Unlocked, level14Unlocked, level15Unlocked, level16Unlocked, level17Unlocked, level18Unlocked,
        level19Unlocked, level20Unlocked, level21Unlocked, level22Unlocked, level23Unlocked, level24Unlocked,
        level25Unlocked;

    // Copies of "SavedLevel1" to "SavedLevel25".
    int levelReached1 = 0, levelReached2 = 0, levelReached3 = 0, levelReached4 = 0, levelReached5 = 0,
        levelReached6 = 0, levelReached7 = 0, levelReached8 = 0, levelReached9 = 0, levelReached10 = 0,
        levelReached11 = 0, levelReached12 = 0, levelReached13 = 0, levelReached14 = 0, levelReached15 = 0,
        levelReached16 = 0, levelReached17 = 0, levelReached18 = 0, levelReached19 = 0, levelReached20 = 0,
        levelReached21 = 0, levelReached22 = 0, levelReached23 = 0, levelReached24 = 0, levelReached25 = 0;

    void onFirstActive() override;
    void tick() override;

    // The cover of a level from 2 to 25, and the copied progress of a level from 1 to 25.
    engine::ObjRef& cover(int level);
    int& reached(int level);
};
}  // namespace game::progression
