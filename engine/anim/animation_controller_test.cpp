/*
 * Drives AnimationController through a whole test world: the fixture writes a knight's controller
 * and template to a temporary asset folder, places copies and steps game time. The tests then read
 * state names, normalised times and the children's transforms. Clip lengths and keys are round
 * numbers, so expected values follow from the time stepped. Later tests cover late and broken
 * files, parameter slots carried between controllers, and parts left unwritten when they already
 * stand in the pose.
 */
#include "engine/anim/animation_controller.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/anim_types.hpp"
#include "engine/testing/temp_assets.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
using testing::TempAssets;
using testing::TestWorld;

namespace {
// A knight's controller: walking swings the arm and moves the left leg; attacking is a short
// cycle; "start" makes it cheer once; falling does not loop.
const char* knightController = R"({
  "parameters": [{"name": "Attacking", "type": "bool"}, {"name": "start", "type": "trigger"}],
  "clips": {
    "Walk": {"length": 1, "tracks": [
      {"path": "Body/ArmR", "rotation": [[0, [0, 0, 0]], [0.5, [90, 0, 0]], [1, [0, 0, 0]]]},
      {"path": "LegL", "position": [[0, [0, 0, 0]], [1, [0, 0, 2]]]},
      {"path": "Shield", "scale": [[0, [1, 1, 1]]]}]},
    "Attack": {"length": 0.5, "tracks": [{"path": "Body/ArmR", "rotation": [[0, [0, 0, 0]], [0.5, [0, 0, 0]]]}]},
    "Fall": {"length": 1, "loop": false, "tracks": [{"path": "Body", "position": [[0, [0, 1, 0]], [1, [0, 0, 0]]]}]}
  },
  "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Attack", "clip": "Attack"}, {"name": "Cheer"},
             {"name": "Fall", "clip": "Fall"}],
  "transitions": [
    {"from": "Walk", "to": "Attack", "conditions": [{"bool": "Attacking", "equals": true}]},
    {"from": "Attack", "to": "Walk", "conditions": [{"bool": "Attacking", "equals": false}], "exitTime": 1},
    {"from": "any", "to": "Cheer", "conditions": [{"trigger": "start"}]},
    {"from": "Cheer", "to": "Walk", "exitTime": 1}
  ]
})";

// There is no Shield child here although the Walk clip has a track for it, so every knight placed
// also exercises the missing child case.
const char* knightTemplate = R"({
  "name": "Knight",
  "components": [{"type": "AnimationController", "controller": "knight"}],
  "children": [{"name": "Body", "position": [0, 1, 0], "children": [{"name": "ArmR"}]}, {"name": "LegL"}]
})";

class Animation : public ::testing::Test {
  protected:
    // Both files are written before the world opens the folder. The world is given only the
    // component types, so the animation service is installed separately; without it nothing binds.
    Animation() {
        assets.write("animations/knight.json", knightController);
        assets.write("templates/Knight.json", knightTemplate);
        world = std::make_unique<TestWorld>(registerAnimTypes,
                                            testing::TestWorldOptions{.assetsDir = assets.dir()});
        installAnim(world->engine());
    }

    SceneObject& placeKnight() { return world->engine().place("Knight", {0, 0, 0}, Quat{1, 0, 0, 0}); }

    // Declared before the world and so destroyed after it: the asset folder object outlives the
    // engine that reads from it.
    TempAssets assets;
    std::unique_ptr<TestWorld> world;
};

// The fraction of the current cycle: 2.3 cycles give 0.3.
float phase(float normalizedTime) {
    return normalizedTime - std::floor(normalizedTime);
}

// One run of the clock test. The clips used last one second, so the expected time is seconds ×
// timeScale × speed.
struct ClockCase {
    const char* name;
    const char* state;
    float timeScale;
    float speed;
    float seconds;
    float expected;
};

// GoogleTest finds this by overload and prints the case's name in place of its raw bytes.
void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class NormalisedTime : public Animation, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(NormalisedTime, FollowsGameTimeAcrossLoops) {
    const ClockCase& c = GetParam();
    auto& anim = *placeKnight().get<AnimationController>();
    anim.play(c.state);
    anim.speed = c.speed;
    world->engine().setTimeScale(c.timeScale);
    world->stepSeconds(c.seconds);
    // The state must not have changed, or the normalised time would be counted from a later start.
    EXPECT_EQ(anim.currentStateName(), c.state);
    EXPECT_NEAR(anim.normalizedTime(), c.expected, 1e-4f);
}

// With a time scale of 2, 2.3 s give 4.6 cycles, and at speed 0.5 they give 1.15. "Fall" does not
// loop, yet its normalised time still runs on to 2.3.
INSTANTIATE_TEST_SUITE_P(Clocks, NormalisedTime,
                         ::testing::Values(ClockCase{"LoopingOneSecondClip", "Walk", 1, 1, 2.3f, 2.3f},
                                           ClockCase{"StandsStillAtTimeScaleZero", "Walk", 0, 1, 2.3f, 0.0f},
                                           ClockCase{"FollowsTheTimeScale", "Walk", 2, 1, 2.3f, 4.6f},
                                           ClockCase{"FollowsTheControllerSpeed", "Walk", 1, 0.5f, 2.3f,
                                                     1.15f},
                                           ClockCase{"GrowsPastOneWithoutLooping", "Fall", 1, 1, 2.3f, 2.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Animation, ALoopingClipPosesTheChildrenAtThePhase) {
    SceneObject& knight = placeKnight();
    world->stepSeconds(2.3f);
    const float t = knight.get<AnimationController>()->normalizedTime();
    EXPECT_NEAR(phase(t), 0.3f, 1e-4f);
    // The leg moves 2 units over the cycle: at phase 0.3 it is 0.6 along.
    EXPECT_NEAR(knight.findChild("LegL")->localPosition().z, 0.6f, 1e-3f);
}

// The body falls from height 1 to 0 in one second, so it is at 0.5 halfway. After 2.3 s a looping
// clip would be at phase 0.3 and height 0.7; holding the last key leaves it at 0.
TEST_F(Animation, AClipThatDoesNotLoopHoldsItsLastPose) {
    SceneObject& knight = placeKnight();
    knight.get<AnimationController>()->play("Fall");
    world->stepSeconds(0.5f);
    EXPECT_NEAR(knight.findChild("Body")->localPosition().y, 0.5f, 1e-3f);
    world->stepSeconds(1.8f);
    EXPECT_NEAR(knight.findChild("Body")->localPosition().y, 0.0f, 1e-6f);
}

// The start state is in place as soon as the copy is placed, before any step. At 1.2 s the body
// lies at 0, where a fall that looped would have it back at 0.8.
TEST_F(Animation, AStartStateSetOnTheComponentIsWhereACopyBegins) {
    assets.write("templates/Fallen knight.json", R"({"name": "Fallen knight",
        "components": [{"type": "AnimationController", "controller": "knight", "startState": "Fall"}],
        "children": [{"name": "Body"}]})");
    SceneObject& fallen = world->engine().place("Fallen knight", {0, 0, 0}, Quat{1, 0, 0, 0});
    EXPECT_EQ(fallen.get<AnimationController>()->currentStateName(), "Fall");
    world->stepSeconds(1.2f);
    EXPECT_NEAR(fallen.findChild("Body")->localPosition().y, 0.0f, 1e-6f) << "it played the fall to its end";
}

TEST_F(Animation, RotationKeysTurnTheChildFoundByPath) {
    SceneObject& knight = placeKnight();
    world->stepSeconds(0.25f);  // halfway to the 90° key
    const Quat arm = knight.findChild("Body/ArmR")->localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(arm)), 45.0f, 0.1f);
    // Only the axis is checked, not its sign, so a turn either way about x passes.
    EXPECT_NEAR(std::abs(glm::axis(arm).x), 1.0f, 1e-3f);
}

// The first knight has walked 0.75 s and the second 0.25 s. The leg moves 2 units a second, which
// gives 1.5 and 0.5; shared playback or shared children would make the two agree.
TEST_F(Animation, EachCopyOfATemplatePosesItsOwnChildren) {
    SceneObject& first = placeKnight();
    world->stepSeconds(0.5f);
    SceneObject& second = placeKnight();
    world->stepSeconds(0.25f);
    EXPECT_NEAR(first.findChild("LegL")->localPosition().z, 1.5f, 1e-3f);
    EXPECT_NEAR(second.findChild("LegL")->localPosition().z, 0.5f, 1e-3f);
    // The template itself is left alone.
    EXPECT_EQ(world->engine().templates().get("Knight").findChild("LegL")->localPosition(), Vec3(0, 0, 0));
}

// The three clips hold five tracks: three in Walk, one in Attack and one in Fall. Only the
// Shield's finds no child, which leaves four.
TEST_F(Animation, AMissingChildSkipsOnlyItsOwnTracks) {
    auto& anim = *placeKnight().get<AnimationController>();
    // ArmR twice (Walk and Attack), LegL, Body; the Shield is missing.
    EXPECT_EQ(anim.boundTracks(), 4u);
}

// The pose keeps hold of the objects found when it was bound, not of their paths. It must let go
// of a removed child, yet keep moving one that has only changed parent.
TEST_F(Animation, ARemovedChildIsNoLongerPosed) {
    SceneObject& knight = placeKnight();
    world->stepSeconds(0.25f);  // posed once with the children bound
    world->objects().removeNow(*knight.findChild("LegL"));
    // Whatever takes the removed child's place in memory is not posed in its stead.
    SceneObject& stranger = world->objects().create("stranger");
    stranger.setLocalPosition({5, 5, 5});
    world->stepSeconds(0.25f);
    EXPECT_NEAR(knight.get<AnimationController>()->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_EQ(stranger.localPosition(), Vec3(5, 5, 5));
    // A child moved away is still the one the clip moves.
    SceneObject& arm = *knight.findChild("Body/ArmR");
    // Moved out first, so that taking Body away concerns only the arm's old parent. The path
    // "Body/ArmR" then leads nowhere, and the arm can be posed only through the earlier binding.
    arm.setParent(&stranger);
    world->objects().removeNow(*knight.findChild("Body"));
    world->stepSeconds(0.25f);
    // At 0.75 s the arm is halfway back from 90° to 0, about 45° or 0.79 radians, well clear of
    // the limit.
    EXPECT_GT(std::abs(glm::eulerAngles(arm.localRotation()).x), 0.1f);
}

// An attack cycle lasts 0.5 s and the way back needs exit time 1. After 0.25 s only half a cycle
// has played, so the cleared bool has to wait; 0.3 s more bring it to 1.1 cycles and the knight
// walks again.
TEST_F(Animation, ABoolMovesToTheStateAndBackAfterTheExitTime) {
    auto& anim = *placeKnight().get<AnimationController>();
    EXPECT_EQ(anim.currentStateName(), "Walk");
    anim.setBool("Attacking", true);
    EXPECT_TRUE(anim.getBool("Attacking"));
    world->step();
    EXPECT_EQ(anim.currentStateName(), "Attack");
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);  // the new state starts at 0

    anim.setBool("Attacking", false);
    world->stepSeconds(0.25f);  // half an attack cycle: the exit time holds it
    EXPECT_EQ(anim.currentStateName(), "Attack");
    world->stepSeconds(0.3f);
    EXPECT_EQ(anim.currentStateName(), "Walk");
}

// The way into "Cheer" is open from any state, so a trigger left set would start the cheer again
// once it ended. Two further seconds of walking show that it was used up.
TEST_F(Animation, ATriggerIsUsedUpByOneTransition) {
    auto& anim = *placeKnight().get<AnimationController>();
    anim.setTrigger("start");
    world->step();
    EXPECT_EQ(anim.currentStateName(), "Cheer");
    world->stepSeconds(1.1f);  // cheering ends after a cycle and does not start again
    EXPECT_EQ(anim.currentStateName(), "Walk");
    world->stepSeconds(2.0f);
    EXPECT_EQ(anim.currentStateName(), "Walk");
}

// Set and reset happen before any step, so no transition ever sees the trigger; three frames leave
// time for one that wrongly stayed set.
TEST_F(Animation, AResetTriggerFiresNothing) {
    auto& anim = *placeKnight().get<AnimationController>();
    anim.setTrigger("start");
    anim.resetTrigger("start");
    world->step(3);
    EXPECT_EQ(anim.currentStateName(), "Walk");
}

TEST_F(Animation, UnknownNamesChangeNothing) {
    auto& anim = *placeKnight().get<AnimationController>();
    anim.setBool("Flying", true);
    // Kinds are kept apart by the setters. Had this set the bool, the next step would have taken
    // the knight from "Walk" to "Attack".
    anim.setTrigger("Attacking");  // a bool, not a trigger
    anim.play("Swim");
    world->step();
    EXPECT_FALSE(anim.getBool("Flying"));
    EXPECT_FALSE(anim.hasParameter("Flying"));
    EXPECT_EQ(anim.currentStateName(), "Walk");
}

// Two separate switches are tested, the object's active flag and the component's enabled flag.
// Either one alone must keep the clock at 0 for the whole second.
TEST_F(Animation, AnInactiveOrDisabledControllerStandsStill) {
    SceneObject& hidden = placeKnight();
    SceneObject& disabled = placeKnight();
    hidden.setActive(false);
    disabled.get<AnimationController>()->setEnabled(false);
    world->stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(hidden.get<AnimationController>()->normalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(disabled.get<AnimationController>()->normalizedTime(), 0.0f);
}

// The child is created before the file is set because binding is what looks children up. Half a
// second of "Walk" then brings the leg to 1 of its 2 units, although this object has no Body or
// Shield.
TEST_F(Animation, AControllerAddedInCodeBindsWhenItsFileIsSet) {
    SceneObject& unit = world->objects().create("Unit");
    world->objects().create("LegL", &unit);
    auto& anim = unit.add<AnimationController>();
    anim.setController(AnimationRef{"knight"});
    world->stepSeconds(0.5f);
    EXPECT_NEAR(unit.findChild("LegL")->localPosition().z, 1.0f, 1e-3f);
}

// A file without states is refused, so no asset is bound. The step checks that a frame passes
// without one, and the state name is then the empty string.
TEST_F(Animation, ABrokenFileLeavesTheControllerInert) {
    assets.write("animations/broken.json", R"({"states": []})");
    SceneObject& unit = world->objects().create("Unit");
    auto& anim = unit.add<AnimationController>();
    anim.setController(AnimationRef{"broken"});
    world->step();
    EXPECT_FALSE(anim.hasController());
    EXPECT_EQ(anim.currentStateName(), "");
}

// A kept slot reads and sets the parameter as the name does, and follows the controller to
// another file, where the parameter sits elsewhere or not at all.
TEST_F(Animation, AKeptParameterSlotFollowsTheBoundFile) {
    assets.write("animations/archer.json", R"({
      "parameters": [{"name": "Aiming", "type": "bool"}, {"name": "Attacking", "type": "bool"}],
      "states": [{"name": "Walk"}, {"name": "Shoot"}],
      "transitions": [{"from": "Walk", "to": "Shoot", "conditions": [{"bool": "Attacking", "equals": true}]}]
    })");
    assets.write("animations/plain.json", R"({"states": [{"name": "Idle"}]})");
    auto& anim = *placeKnight().get<AnimationController>();
    // A new slot belongs to no binding, so its first use searches by name.
    ParameterSlot slot;
    anim.setBool("Attacking", slot, true);
    EXPECT_TRUE(anim.getBool("Attacking"));
    EXPECT_TRUE(anim.getBool("Attacking", slot));
    anim.setBool("Attacking", false);
    EXPECT_FALSE(anim.getBool("Attacking", slot));

    // In the knight's file "Attacking" is the first parameter. An index kept from there would set
    // "Aiming" here, which the next checks rule out.
    anim.setController(AnimationRef{"archer"});  // "Attacking" is the second parameter here
    anim.setBool("Attacking", slot, true);
    EXPECT_FALSE(anim.getBool("Aiming"));
    EXPECT_TRUE(anim.getBool("Attacking"));
    world->step();
    EXPECT_EQ(anim.currentStateName(), "Shoot");

    // The same slot used with another controller is looked up there.
    auto& other = *placeKnight().get<AnimationController>();
    // The slot last pointed into the archer's file, but this knight has its own binding number, so
    // the index is found afresh. The value is false because each controller holds its own
    // parameters.
    EXPECT_FALSE(other.getBool("Attacking", slot));
    other.setBool("Attacking", slot, true);
    EXPECT_TRUE(other.getBool("Attacking"));

    // This file has no parameters at all: setting through the slot does nothing and reading gives
    // false, rather than using the index found before.
    anim.setController(AnimationRef{"plain"});
    anim.setBool("Attacking", slot, true);
    EXPECT_FALSE(anim.getBool("Attacking", slot));
}

// A part already in the pose is not written again: what is kept about where it stands (its
// transform's version) stays as it is, while a part that moves is still posed.
TEST_F(Animation, APartAlreadyInThePoseIsLeftAlone) {
    SceneObject& knight = placeKnight();
    auto& anim = *knight.get<AnimationController>();
    // Both of the attack's keys for the arm are zero rotation, so each frame asks for the pose the
    // arm already has.
    anim.setBool("Attacking", true);  // the attack holds the arm still
    world->stepSeconds(0.1f);
    ASSERT_EQ(anim.currentStateName(), "Attack");
    SceneObject& arm = *knight.findChild("Body/ArmR");
    const std::uint64_t still = arm.transformVersion();
    world->stepSeconds(0.2f);
    // An equal version after 0.2 s more of the attack shows that the arm's transform was not
    // written, not merely that it was written with equal values.
    EXPECT_EQ(arm.transformVersion(), still);
    anim.setBool("Attacking", false);
    // About 0.3 s of the attack have played, so it reaches its exit time at 0.5 s and the rest of
    // this step is walking. The arm is then still on its way to the 90° key, and its version must
    // change.
    world->stepSeconds(0.6f);  // back to walking, which swings it
    ASSERT_EQ(anim.currentStateName(), "Walk");
    const std::uint64_t walking = arm.transformVersion();
    world->stepSeconds(0.1f);
    EXPECT_NE(arm.transformVersion(), walking);
    EXPECT_GT(std::abs(glm::eulerAngles(arm.localRotation()).x), 0.01f);
}
}  // namespace
}  // namespace engine
