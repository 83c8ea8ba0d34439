/*
 * Reads models on demand and keeps the outcome, good or bad, under the model's name. get is the
 * centre: it finds the file, has readModelFile parse it and prepare register its meshes and
 * colours with the render system, then stores the result in loaded_ or the faults in failed_.
 * clips and checkAll both go through get, so they share those stored results.
 */
#include "engine/model/model_library.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/model/gltf_reader.hpp"
#include "engine/render/render_system.hpp"

namespace engine {
namespace {
// Breaks a ContentError's text into one entry per line and drops empty lines: "a\n\nb" gives "a"
// and "b".
void splitLines(const std::string& text, std::vector<std::string>& out) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start) out.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
}
}  // namespace

ModelLibrary::ModelLibrary(Engine& engine) : engine_(engine), render_(renderSystem(engine)) {}

// Fills the name lists in the order of the asset's own, since parts refer to both by the same
// index. The asset is moved only at the end, because the names are built from asset.name.
LoadedModel ModelLibrary::prepare(ModelAsset asset) {
    LoadedModel out;
    for (ModelMesh& mesh : asset.meshes) {
        out.meshNames.push_back(asset.name + "#" + mesh.name);
        render_.addMesh(out.meshNames.back(), mesh.geometry);
    }
    // A colour named like a material file is that material: "steel" in a model is the game's steel.
    for (const ModelMaterial& m : asset.materials) {
        if (engine_.assets().exists(AssetKind::material, m.name)) {
            out.materialNames.push_back(m.name);
            continue;
        }
        out.materialNames.push_back(asset.name + "#" + m.name);
        render_.materials().define(out.materialNames.back(), m.color);
        engine_.assets().addBuiltin(AssetKind::material, out.materialNames.back());
    }
    out.asset = std::move(asset);
    return out;
}

// The models sit behind unique_ptr, so a returned pointer stays good while the map grows. A
// missing name is remembered as failed too, so a file added later is not noticed by this library.
const LoadedModel* ModelLibrary::get(std::string_view name, std::vector<std::string>& errors) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
    if (auto it = failed_.find(name); it != failed_.end()) {
        errors.insert(errors.end(), it->second.begin(), it->second.end());
        return nullptr;
    }
    const auto file = engine_.assets().path(AssetKind::model, name);
    std::vector<std::string> faults;
    if (file.empty()) {
        faults.push_back("no model named '" + std::string(name) + "' in " +
                         (engine_.assets().root() / AssetCatalog::folder(AssetKind::model)).string());
    } else {
        try {
            // Only ContentError becomes a stored fault; another exception passes through and
            // leaves both maps without an entry.
            auto model = std::make_unique<LoadedModel>(prepare(readModelFile(file, std::string(name))));
            return loaded_.emplace(std::string(name), std::move(model)).first->second.get();
        } catch (const ContentError& e) {
            splitLines(e.what(), faults);
        }
    }
    // The caller's copy must be taken before the next line moves the faults away.
    errors.insert(errors.end(), faults.begin(), faults.end());
    failed_.emplace(std::string(name), std::move(faults));
    return nullptr;
}

// Returns a copy of the clips. On failure the faults are joined again, one per line, into a single
// ContentError.
std::vector<ClipAsset> ModelLibrary::clips(std::string_view name) {
    std::vector<std::string> errors;
    const LoadedModel* model = get(name, errors);
    if (!model) {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        throw ContentError(all);
    }
    return model->asset.clips;
}

std::vector<std::string> ModelLibrary::checkAll() {
    std::vector<std::filesystem::path> files;
    // With an error code, a missing folder gives an empty range instead of throwing, so it counts
    // as having no faults.
    std::error_code ec;
    const auto dir = engine_.assets().root() / AssetCatalog::folder(AssetKind::model);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".glb") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> errors;
    // The name is the path below the folder without its ending: units/soldier.glb becomes
    // "units/soldier".
    for (const auto& file : files)
        get(std::filesystem::relative(file, dir, ec).replace_extension().string(), errors);
    return errors;
}
}  // namespace engine
