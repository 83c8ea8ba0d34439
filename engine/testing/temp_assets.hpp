#pragma once
// A throw-away assets folder for tests that read scene and template files.
#include <filesystem>
#include <string>

namespace engine::testing {
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes `text` to a file below the folder ("scenes/a.json"), making folders as needed.
    void write(const std::string& relative, const std::string& text) const;
    std::string dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};
}  // namespace engine::testing
