/*
 * Gathers the faults of a whole assets folder into one report instead of stopping at the first.
 * The build list is compared with the scene files, then the templates are loaded through their
 * store, then each scene file is read into prototypes that are dropped again, and last come the
 * checks registered with the engine. They all append to the same error list, from which repeats
 * are taken out at the end.
 */
#include "engine/core/content_check.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/content_reader.hpp"
#include "engine/core/engine.hpp"

namespace engine {
namespace {
std::vector<std::filesystem::path> jsonFilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code, a missing folder gives an end iterator and so an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void checkScene(Engine& engine, const std::filesystem::path& file, std::vector<std::string>& errors) {
    // Must stay alive until readFields() is done, because the reader's queue points into this
    // tree.
    const nlohmann::json data = readJsonFile(file, errors);
    if (data.is_null()) return;
    ContentReader reader(engine, file.string(), errors);  // prototypes only: nothing goes live
    if (!data.is_object()) {
        errors.push_back(file.string() + ": a scene is an object with \"objects\" and \"settings\"");
        return;
    }
    for (const auto& [key, value] : data.items())
        if (key != "objects" && key != "settings")
            errors.push_back(file.string() + ": unknown key '" + key + "'");
    if (data.contains("objects")) reader.readObjects(data["objects"]);
    reader.readFields();
}
}  // namespace

ContentReport checkAllContent(Engine& engine) {
    ContentReport report;
    const auto root = engine.assets().root();
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        // Without the folder the later steps would only report the same cause again, so the check
        // ends with this one line.
        report.errors.push_back(root.string() + ": no assets folder here");
        return report;
    }
    if (engine.buildList().empty())
        report.errors.push_back((root / "build.json").string() + ": no scenes listed");
    for (const std::string& name : engine.buildList())
        if (!std::filesystem::is_regular_file(root / "scenes" / (name + ".json"), ec))
            report.errors.push_back((root / "build.json").string() + ": scene '" + name +
                                    "' has no file in scenes/");
    for (const std::string& name : engine.templates().allNames()) {
        ++report.templates;
        engine.templates().tryGet(name, report.errors);
    }
    for (const auto& file : jsonFilesIn(root / "scenes")) {
        ++report.scenes;
        checkScene(engine, file, report.errors);
    }
    for (const auto& check : engine.contentChecks()) check(report.errors);
    // A broken template is named by every scene that uses it: each fault is listed once.
    std::vector<std::string> unique;
    // The first of equal lines keeps its place, so A, B, A becomes A, B and the report stays in
    // the order of the checks.
    for (std::string& e : report.errors)
        if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(std::move(e));
    report.errors = std::move(unique);
    return report;
}
}  // namespace engine
