#pragma once
// Which assets exist: files under the assets folder (by kind and name, extension free) and
// built-in ones that services declare (primitive meshes, for instance).
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_ref.hpp"

namespace engine {
class AssetCatalog {
public:
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }
    // The folder of a kind under the root: sprites/, sounds/, meshes/, materials/, fonts/, animations/,
    // models/.
    static const char* folder(AssetKind kind);
    void addBuiltin(AssetKind kind, std::string name);
    bool exists(AssetKind kind, std::string_view name) const;
    // The file of an asset (empty for built-ins and missing ones).
    std::filesystem::path path(AssetKind kind, std::string_view name) const;
    // Every file in the folder of a kind, sorted (none when the folder is missing).
    std::vector<std::filesystem::path> files(AssetKind kind) const;

private:
    std::filesystem::path root_;
    std::set<std::pair<AssetKind, std::string>, std::less<>> builtins_;
};

struct ContentError : std::runtime_error {
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};
}  // namespace engine
