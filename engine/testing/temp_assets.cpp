/*
 * Makes a randomly named folder under the system's temporary directory, fills it on request and
 * deletes it with the object.
 */
#include "engine/testing/temp_assets.hpp"

#include <fstream>
#include <random>
#include <stdexcept>

namespace engine::testing {
TempAssets::TempAssets() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("sandkeep-assets-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
}

TempAssets::~TempAssets() {
    // With an error_code, remove_all reports a failed deletion there; a filesystem exception
    // leaving a destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TempAssets::write(const std::string& relative, const std::string& text) const {
    const auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out << text;
}
}  // namespace engine::testing
