/*
 * Runs the content check on small temporary asset folders and looks for the file name or the
 * reason in each message. One test mixes good and broken files, the other reads a file whose clips
 * come from a model, first without a model source and then with one.
 */
#include "engine/anim/animation_check.hpp"

#include <gtest/gtest.h>

#include "engine/core/asset_catalog.hpp"
#include "engine/testing/temp_assets.hpp"

namespace engine {
namespace {
TEST(AnimationCheck, NamesEachBrokenFileAndPassesTheRest) {
    testing::TempAssets assets;
    assets.write("animations/good.json", R"({"states": [{"name": "Idle"}]})");
    // The file defines no clips, so the state's clip name leads nowhere.
    assets.write("animations/typo.json", R"({"states": [{"name": "Idle", "clip": "Wlak"}]})");
    assets.write("animations/notjson.json", "{ states");
    AssetCatalog catalog;
    catalog.setRoot(assets.dir());
    const auto errors = checkAnimationFiles(catalog);
    ASSERT_EQ(errors.size(), 2u);
    // Faults come in path order, so notjson.json is first and typo.json second, whatever order
    // they were written in.
    EXPECT_NE(errors[0].find("notjson.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("typo.json"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("no clip named 'Wlak'"), std::string::npos) << errors[1];
}

TEST(AnimationCheck, AModelsClipsNeedAModelSource) {
    testing::TempAssets assets;
    assets.write("animations/walker.json", R"({"model": "walker", "states": [{"name": "Walk", "clip": "Walk"}]})");
    AssetCatalog catalog;
    catalog.setRoot(assets.dir());
    const auto without = checkAnimationFiles(catalog);
    ASSERT_EQ(without.size(), 1u);
    EXPECT_NE(without[0].find("models are not installed"), std::string::npos) << without[0];
    // This source ignores the model asked for and offers one clip, "Walk", which is the one the
    // state names.
    const ModelClipSource source = [](std::string_view) {
        ClipAsset walk;
        walk.name = "Walk";
        return std::vector<ClipAsset>{walk};
    };
    EXPECT_TRUE(checkAnimationFiles(catalog, &source).empty());
}
}  // namespace
}  // namespace engine
