/*
 * Checks the content folder and the scene name, and answers with an empty string when all is well
 * or with a message for the user. File lookups take an error code, so a path that can't be
 * examined counts as absent instead of throwing.
 */
#include "apps/sandkeep/start_checks.hpp"

#include <algorithm>
#include <filesystem>

namespace sandkeep {
namespace fs = std::filesystem;

std::string contentFolderProblem(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return "no game content at " + dir + " (no such folder); give it with --assets DIR";
    if (!fs::is_regular_file(fs::path(dir) / "build.json", ec))
        return "no game content at " + dir +
               " (it has no build.json); give the content folder with --assets DIR";
    return {};
}

std::string sceneProblem(engine::Engine& engine, const std::string& scene) {
    const fs::path scenes = engine.assets().root() / "scenes";
    std::error_code ec;
    if (fs::is_regular_file(scenes / (scene + ".json"), ec)) return {};
    // The build list's scenes in its order, then any other scene file.
    std::vector<std::string> names = engine.buildList();
    std::vector<std::string> others;
    // If the scenes folder can't be opened, the iterator starts at its end and only the build
    // list's names remain.
    for (const auto& entry : fs::directory_iterator(scenes, ec))
        if (entry.path().extension() == ".json" &&
            std::find(names.begin(), names.end(), entry.path().stem().string()) == names.end())
            others.push_back(entry.path().stem().string());
    // Directory order is unspecified, so sorting keeps the message the same from run to run.
    std::sort(others.begin(), others.end());
    names.insert(names.end(), others.begin(), others.end());
    std::string list;
    // The first name gets no comma: a and b become "a", "b".
    for (const std::string& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
    return "no scene named \"" + scene + "\"; the scenes are " + (list.empty() ? "none" : list);
}
}  // namespace sandkeep
