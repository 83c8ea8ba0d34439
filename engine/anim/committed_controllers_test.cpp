/*
 * Reads the controller files listed at the bottom from the source tree's assets directory and
 * checks that each declares the parameters named for it and starts in the expected state. A file
 * whose content no longer matches its row fails here by name.
 */
#include <gtest/gtest.h>

#include "engine/anim/controller_library.hpp"
#include "engine/core/asset_catalog.hpp"

namespace engine {
namespace {
struct Committed {
    const char* name;
    std::vector<const char*> parameters;  // the ones the game's behaviours set
    const char* start;
};

void PrintTo(const Committed& c, std::ostream* out) { *out << c.name << ", starting in " << c.start; }

class CommittedControllers : public ::testing::TestWithParam<Committed> {};

TEST_P(CommittedControllers, ReadWithoutFaultsAndOfferTheGamesParameters) {
    AssetCatalog catalog;
    catalog.setRoot(std::filesystem::path(SANDKEEP_SOURCE_DIR) / "assets");
    const ControllerAsset asset = ControllerLibrary::readFile(catalog, GetParam().name);
    // parameterIndex gives -1 for an undeclared name. Only presence is checked, not whether it is
    // a bool or a trigger.
    for (const char* p : GetParam().parameters) EXPECT_GE(asset.parameterIndex(p), 0) << p;
    EXPECT_EQ(asset.states[static_cast<std::size_t>(asset.startState)].name, GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(Files, CommittedControllers,
                         ::testing::Values(Committed{"unit", {"Attacking", "Spawning"}, "Walk"},
                                           Committed{"archer", {"Attacking"}, "Walk"},
                                           Committed{"banner", {"start"}, "Hidden"}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
}  // namespace engine
