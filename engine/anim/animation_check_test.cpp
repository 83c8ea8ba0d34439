#include "engine/anim/animation_check.hpp"

#include <gtest/gtest.h>

#include "engine/core/asset_catalog.hpp"
#include "engine/testing/temp_assets.hpp"

namespace engine {
namespace {
TEST(AnimationCheck, NamesEachBrokenFileAndPassesTheRest) {
    testing::TempAssets assets;
    assets.write("animations/good.json", R"({"states": [{"name": "Idle"}]})");
    assets.write("animations/typo.json", R"({"states": [{"name": "Idle", "clip": "Wlak"}]})");
    assets.write("animations/notjson.json", "{ states");
    AssetCatalog catalog;
    catalog.setRoot(assets.dir());
    const auto errors = checkAnimationFiles(catalog);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("notjson.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("typo.json"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("no clip named 'Wlak'"), std::string::npos) << errors[1];
}

TEST(AnimationCheck, TheGamesOwnControllersPass) {
    AssetCatalog catalog;
    catalog.setRoot(std::filesystem::path(SANDKEEP_SOURCE_DIR) / "assets");
    EXPECT_TRUE(checkAnimationFiles(catalog).empty());
}
}  // namespace
}  // namespace engine
