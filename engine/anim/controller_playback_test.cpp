#include "engine/anim/controller_playback.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {
// `bools` bool parameters "b0".. (every third starts true) and a trigger "go" last; "go" takes
// the playback from "Idle" to "Going".
ControllerAsset controllerWith(int bools) {
    ControllerAsset a;
    for (int i = 0; i < bools; ++i) a.parameters.push_back({"b" + std::to_string(i), ParameterKind::boolean, i % 3 == 0});
    a.parameters.push_back({"go", ParameterKind::trigger, false});
    a.states = {{"Idle", -1, 1}, {"Going", -1, 1}};
    a.transitions.push_back({0, 1, {{bools, true}}, -1});
    return a;
}

// Parameters are kept inside the playback up to a point and on the heap past it: both must hold
// each value apart from the others, in copies as well.
TEST(ControllerPlaybackTest, EachParameterKeepsItsOwnValueHoweverManyThereAre) {
    for (const int bools : {1, 15, 16, 17, 40}) {
        SCOPED_TRACE(::testing::Message() << bools << " bool parameters");
        const ControllerAsset asset = controllerWith(bools);
        ControllerPlayback playback;
        playback.reset(asset);
        for (int i = 0; i < bools; ++i) EXPECT_EQ(playback.getBool("b" + std::to_string(i)), i % 3 == 0) << i;
        for (int i = 0; i < bools; i += 2) playback.setBool("b" + std::to_string(i), i % 3 != 0);
        const ControllerPlayback copy = playback;
        playback.setBool(playback.boolIndex("b0"), true);
        for (int i = 0; i < bools; ++i) {
            const bool flipped = i % 2 == 0 ? i % 3 != 0 : i % 3 == 0;
            EXPECT_EQ(copy.getBool("b" + std::to_string(i)), flipped) << i;
        }
        EXPECT_TRUE(playback.getBool("b0"));
        EXPECT_FALSE(playback.isTriggerSet("go"));
        ASSERT_TRUE(playback.setTrigger("go"));
        playback.advance(0.1f, 1);
        EXPECT_EQ(playback.state(), 1);
        EXPECT_FALSE(playback.isTriggerSet("go")) << "the transition uses the trigger up";
    }
}
}  // namespace
}  // namespace engine
