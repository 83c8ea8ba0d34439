/*
 * Checks parseControllerAsset on JSON text held in the tests. One well-formed controller is read
 * and its indices, defaults and tracks compared; a table of broken ones, each with a fragment of
 * the message it must bring, shows that a fault is named together with its source. The last test
 * shows that faults from separate steps arrive in one exception.
 */
#include "engine/anim/controller_asset.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/asset_catalog.hpp"

namespace engine {
namespace {
// Several values differ from the defaults (an initial of true, a speed of 2, a start state that is
// not the first), so a key that was not read would show up. The rotation keys mix Euler degrees
// with a quaternion.
const char* unitController = R"({
  "parameters": [{"name": "Attacking", "type": "bool"}, {"name": "start", "type": "trigger"},
                 {"name": "Spawning", "type": "bool", "initial": true}],
  "clips": {
    "Run": {"length": 0.8, "tracks": [
      {"path": "Body/ArmR", "rotation": [[0, [30, 0, 0]], [0.4, [-30, 0, 0]], [0.8, [0, 0, 0, 1]]],
                            "position": [[0, [0, 1, 0]]]}]},
    "Hit": {"length": 0.5, "loop": false}
  },
  "states": [{"name": "Run", "clip": "Run"}, {"name": "Attack", "clip": "Hit", "speed": 2}, {"name": "Idle"}],
  "start": "Attack",
  "transitions": [
    {"from": "Run", "to": "Attack", "conditions": [{"bool": "Attacking", "equals": true}]},
    {"from": "Attack", "to": "Run", "exitTime": 1},
    {"from": "any", "to": "Idle", "conditions": [{"trigger": "start"}]}
  ]
})";

TEST(ControllerFile, ReadsParametersClipsStatesAndTransitions) {
    const ControllerAsset a = parseControllerAsset(nlohmann::json::parse(unitController), "unit.json");
    ASSERT_EQ(a.parameters.size(), 3u);
    EXPECT_EQ(a.parameters[1].kind, ParameterKind::trigger);
    EXPECT_TRUE(a.parameters[2].initial);
    ASSERT_EQ(a.states.size(), 3u);
    EXPECT_EQ(a.startState, 1);
    EXPECT_FLOAT_EQ(a.states[1].speed, 2.0f);
    EXPECT_FLOAT_EQ(a.clipLength(0), 0.8f);
    EXPECT_FALSE(a.clipLoops(1));
    EXPECT_FLOAT_EQ(a.clipLength(2), 1.0f);  // a state without a clip runs a one-second loop
    // Goes through the state's index because clips are sorted by name: Hit is clip 0 and Run clip
    // 1.
    const ClipAsset& run = a.clips[static_cast<std::size_t>(a.states[0].clip)];
    ASSERT_EQ(run.tracks.size(), 2u);  // rotation and position of one child
    EXPECT_EQ(run.tracks[0].path, "Body/ArmR");
    // Position is track 0 although the JSON writes rotation first, as readTrackEntry goes by its
    // own table.
    EXPECT_EQ(run.tracks[1].property, TrackProperty::rotation);
    EXPECT_EQ(run.tracks[1].rotations.size(), 3u);
    // Three keys leave two stretches between neighbours, hence two spans.
    EXPECT_EQ(run.tracks[1].spans.size(), 2u) << "rotation tracks come prepared for sampling";
    ASSERT_EQ(a.transitions.size(), 3u);
    EXPECT_EQ(a.transitions[2].from, Transition::anyState);
    EXPECT_FLOAT_EQ(a.transitions[1].exitTime, 1.0f);
    EXPECT_TRUE(a.transitions[0].conditions[0].equals);
}

struct BrokenCase {
    const char* name;
    const char* json;
    const char* fault;  // a fragment of the message the author must see
};

// GoogleTest finds this by argument lookup and prints it for a failing case in place of the
// struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name << ": " << c.fault; }

class BrokenControllerFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenControllerFile, NamesTheFault) {
    try {
        parseControllerAsset(nlohmann::json::parse(GetParam().json), "animations/bad.json");
        // FAIL records the failure and returns; it does not throw, so the handler below cannot
        // take it for the expected fault.
        FAIL() << "no fault reported";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().fault), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("animations/bad.json"), std::string::npos) << e.what();
    }
}

// A case may raise further faults besides the one looked for: UnknownParameter ends up without
// conditions, so it also brings the message about needing conditions or an exit time.
// FallingKeyTimes gives no length, so 0.5 and 0.2 lie inside the default clip of 1 second and only
// their order is wrong. The text sought in BadRotationValue comes from the codec and shows that
// its errors reach the shared list.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenControllerFile,
    ::testing::Values(
        BrokenCase{"NoStates", R"({"clips": {}})", "at least one state"},
        BrokenCase{"UnknownClip", R"({"states": [{"name": "A", "clip": "Walk"}]})", "no clip named 'Walk'"},
        BrokenCase{"UnknownParameter",
                   R"({"states": [{"name": "A"}, {"name": "B"}],
                       "transitions": [{"from": "A", "to": "B", "conditions": [{"bool": "Running", "equals": true}]}]})",
                   "no parameter named 'Running'"},
        BrokenCase{
            "TriggerUsedAsBool",
            R"({"parameters": [{"name": "go", "type": "trigger"}], "states": [{"name": "A"}, {"name": "B"}],
                       "transitions": [{"from": "A", "to": "B", "conditions": [{"bool": "go", "equals": true}]}]})",
            "'go' is not a bool"},
        BrokenCase{"TransitionThatAlwaysFires", R"({"states": [{"name": "A"}, {"name": "B"}],
                       "transitions": [{"from": "A", "to": "B"}]})",
                   "needs conditions or an exit time"},
        BrokenCase{"UnknownState",
                   R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})",
                   "no state named 'C'"},
        BrokenCase{
            "FallingKeyTimes",
            R"({"clips": {"W": {"tracks": [{"path": "Leg", "position": [[0.5, [0,0,0]], [0.2, [0,1,0]]]}]}},
                       "states": [{"name": "A", "clip": "W"}]})",
            "key times must rise"},
        BrokenCase{"KeyOutsideTheClip",
                   R"({"clips": {"W": {"length": 1, "tracks": [{"path": "Leg", "scale": [[1.5, [1,1,1]]]}]}},
                       "states": [{"name": "A", "clip": "W"}]})",
                   "outside the clip"},
        BrokenCase{"BadRotationValue",
                   R"({"clips": {"W": {"tracks": [{"path": "Arm", "rotation": [[0, [1, 2]]]}]}},
                       "states": [{"name": "A", "clip": "W"}]})",
                   "Euler degrees"},
        BrokenCase{"TrackWithoutKeys",
                   R"({"clips": {"W": {"tracks": [{"path": "Arm"}]}}, "states": [{"name": "A"}]})",
                   "animates nothing"},
        BrokenCase{"UnknownKey", R"({"states": [{"name": "A", "loop": true}]})", "unknown key 'loop'"},
        BrokenCase{"ZeroLength", R"({"clips": {"W": {"length": 0}}, "states": [{"name": "A"}]})",
                   "length must be above 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControllerFile, ListsEveryFaultAtOnce) {
    try {
        // Three faults from three checks: state 0 names a clip that does not exist, state 1
        // repeats the name A, and start names no state. Had the parse stopped at the first, the
        // later two searches would fail.
        parseControllerAsset(
            nlohmann::json::parse(R"({"states": [{"name": "A", "clip": "X"}, {"name": "A"}], "start": "Z"})"),
            "f.json");
        FAIL();
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("no clip named 'X'"), std::string::npos);
        EXPECT_NE(what.find("declared twice"), std::string::npos);
        EXPECT_NE(what.find("no start state named 'Z'"), std::string::npos);
    }
}
}  // namespace
}  // namespace engine
