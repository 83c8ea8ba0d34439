#include "game/battle/retarget_batch.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "game/battle/test_scene.hpp"

namespace game::battle {
namespace {
using testing::BattleWorld;

// Does what a test asks of it in its tick, among the units' ticks.
class TickHook : public engine::Behaviour {
  public:
    std::function<void()> during;
    void tick() override {
        if (during) during();
    }
};

void registerWithHook(engine::Registry& r) {
    testing::registerAll(r);
    r.add<TickHook>("TickHook");
}

class RetargetBatchTest : public ::testing::Test {
  protected:
    RetargetBatchTest() : world(registerWithHook) {}
    void SetUp() override {
        world.castlePart("Enemy keep", tags::enemyCastle, 1000, {0, 0, 100});
        orc = world.unitTemplate("Orc", tags::enemy, 50);
        spearman = world.unitTemplate("Spearman", tags::knight, 50);
    }
    TickHook& hook() { return world.object("Hook").add<TickHook>(); }
    RetargetBatch& batch() { return retargetBatch(world.engine()); }

    BattleWorld world;
    engine::TemplateRef orc, spearman;
};

// Placements during the ticks ask for a retargeting each; the choices, made later in one go,
// are those the immediate ones would have made: among the enemies there when the last was
// asked for (not one placed after it), whether the unit ticks before or after the placements.
TEST_F(RetargetBatchTest, WaitingChoicesAreThoseOfTheMomentTheyWereAskedFor) {
    for (const bool hookFirst : {true, false}) {
        SCOPED_TRACE(hookFirst ? "placements before the unit's tick" : "placements after the unit's tick");
        TickHook* h = hookFirst ? &hook() : nullptr;
        Character& knight = world.unit(spearman, {0, 0, 0});
        Character& holder = world.unit(spearman, {40, 0, 0});
        world.unit(orc, {0, 0, 12});
        Character& keptClose = world.unit(orc, {40, 0, 1.5f});
        if (!h) h = &hook();
        world.world.step();
        ASSERT_EQ(holder.currentTarget.get(), &keptClose.object());
        engine::SceneObject* asked = nullptr;
        engine::SceneObject* unasked = nullptr;
        h->during = [&] {
            world.unit(orc, {0, 0, 8});
            batch().requestAll(world.engine(), nullptr);
            asked = &world.unit(orc, {0, 0, 6}).object();
            batch().requestAll(world.engine(), nullptr);
            unasked = &world.unit(orc, {0, 0, 3}).object();  // as the enemy waves come: no request
            h->during = nullptr;
        };
        const std::uint64_t passes = batch().passes();
        world.world.step();
        EXPECT_EQ(knight.currentTarget.get(), asked);
        EXPECT_NE(knight.currentTarget.get(), unasked);
        EXPECT_EQ(holder.currentTarget.get(), &keptClose.object()) << "a target within reach stays";
        EXPECT_EQ(batch().passes(), passes + 1) << "the frame's requests take one pass";
        world.world.step();
        EXPECT_EQ(batch().passes(), passes + 1) << "a frame without requests takes none";
        for (engine::SceneObject* o : world.objects().roots())
            if (o->get<Character>() || o->get<TickHook>()) world.objects().removeNow(*o);
    }
}

// A dying unit is left out of the retargeting its death asks for, but not out of the next.
TEST_F(RetargetBatchTest, TheDyingUnitIsLeftOutOfItsOwnRequestOnly) {
    Character& dying = world.unit(spearman, {0, 0, 0});
    world.unit(orc, {0, 0, 9});
    world.world.step();
    const engine::SceneObject* first = dying.currentTarget.get();
    engine::SceneObject* nearer = nullptr;
    TickHook& h = hook();
    h.during = [&] {
        nearer = &world.unit(orc, {0, 0, 5}).object();
        batch().requestAll(world.engine(), &dying);
    };
    world.world.step();
    EXPECT_EQ(dying.currentTarget.get(), first);
    h.during = [&] {
        batch().requestAll(world.engine(), &dying);
        batch().requestAll(world.engine(), nullptr);
        h.during = nullptr;
    };
    world.world.step();
    EXPECT_EQ(dying.currentTarget.get(), nearer);
}

// Asked for outside the ticks (a test, a tool), every unit chooses at once.
TEST_F(RetargetBatchTest, OutsideTheTicksEveryUnitChoosesAtOnce) {
    Character& knight = world.unit(spearman, {0, 0, 0});
    world.unit(orc, {0, 0, 9});
    world.world.step();
    engine::SceneObject& nearer = world.unit(orc, {0, 0, 5}).object();
    batch().requestAll(world.engine(), nullptr);
    EXPECT_EQ(knight.currentTarget.get(), &nearer);
}
}  // namespace
}  // namespace game::battle
