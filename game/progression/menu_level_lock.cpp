/*
 * Hides the cover of each level whose predecessor has been won. The first activation copies the
 * saved progress into the fields, and each tick tests those copies and switches off the covers
 * that are still active. Two tables of member pointers tie level numbers to the separately named
 * fields, and both the registration and the accessors go through them.
 */
#include "game/progression/menu_level_lock.hpp"

#include <array>
#include <string>

#include "game/common/pref_keys.hpp"

namespace game::progression {
namespace {
using M = MenuLevelLock;
// Entry 0 is the cover of level 2. The entries must follow the level numbers, because the size
// check below cannot notice two that are swapped.
constexpr std::array covers{
    &M::level2Unlocked,  &M::level3Unlocked,  &M::level4Unlocked,  &M::level5Unlocked,  &M::level6Unlocked,
    &M::level7Unlocked,  &M::level8Unlocked,  &M::level9Unlocked,  &M::level10Unlocked, &M::level11Unlocked,
    &M::level12Unlocked, &M::level13Unlocked, &M::level14Unlocked, &M::level15Unlocked, &M::level16Unlocked,
    &M::level17Unlocked, &M::level18Unlocked, &M::level19Unlocked, &M::level20Unlocked, &M::level21Unlocked,
    &M::level22Unlocked, &M::level23Unlocked, &M::level24Unlocked, &M::level25Unlocked};
// Entry 0 is level 1 here, so the same index means one level less than in the covers table.
constexpr std::array progress{
    &M::levelReached1,  &M::levelReached2,  &M::levelReached3,  &M::levelReached4,  &M::levelReached5,
    &M::levelReached6,  &M::levelReached7,  &M::levelReached8,  &M::levelReached9,  &M::levelReached10,
    &M::levelReached11, &M::levelReached12, &M::levelReached13, &M::levelReached14, &M::levelReached15,
    &M::levelReached16, &M::levelReached17, &M::levelReached18, &M::levelReached19, &M::levelReached20,
    &M::levelReached21, &M::levelReached22, &M::levelReached23, &M::levelReached24, &M::levelReached25};
static_assert(covers.size() == M::lastCoveredLevel - M::firstCoveredLevel + 1);
static_assert(progress.size() == M::lastCoveredLevel);
}  // namespace

void MenuLevelLock::describe(engine::Registry& registry) {
    auto type = registry.add<MenuLevelLock>("MenuLevelLock");
    for (int level = firstCoveredLevel; level <= lastCoveredLevel; ++level)
        type.field("level" + std::to_string(level) + "Unlocked", covers[static_cast<std::size_t>(level - 2)]);
    for (int level = 1; level <= lastCoveredLevel; ++level)
        type.field("levelReached" + std::to_string(level), progress[static_cast<std::size_t>(level - 1)]);
}

engine::ObjRef& MenuLevelLock::cover(int level) {
    // Level 1 gives -1, which becomes a huge unsigned index, so at() throws for it just as it does
    // for level 26.
    return this->*covers.at(static_cast<std::size_t>(level - firstCoveredLevel));
}

int& MenuLevelLock::reached(int level) {
    return this->*progress.at(static_cast<std::size_t>(level - 1));
}

void MenuLevelLock::onFirstActive() {
    engine::PreferencesStore& store = engine().preferences();
    for (int level = 1; level <= lastCoveredLevel; ++level)
        reached(level) = store.getInt(prefs::savedLevel(level));
}

void MenuLevelLock::tick() {
    // Winning level N opens level N + 1; only the exact value 1 counts, and "SavedLevel25" opens nothing.
    for (int level = 1; level < lastCoveredLevel; ++level) {
        if (reached(level) != 1) continue;
        engine::ObjRef& next = cover(level + 1);
        // Skips covers that are not set, and those already hidden, which would otherwise be
        // switched off again every frame.
        if (next && next->activeSelf()) next->setActive(false);
    }
}
}  // namespace game::progression
