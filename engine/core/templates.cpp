/*
 * Loads templates from JSON files on first use and keeps the resulting object trees as prototypes.
 * get wraps tryGet and turns its faults into an exception. tryGet looks among the loaded and the
 * failed templates before it reads a file, and records the outcome in one of the two. While a file
 * is read its name stands in loading_, which is how a nested request is recognised as circular or
 * too deep.
 */
#include "engine/core/templates.hpp"

#include <algorithm>

#include "engine/core/content_reader.hpp"
#include "engine/core/engine.hpp"

namespace engine {
SceneObject& TemplateStore::get(std::string_view name) {
    std::vector<std::string> errors;
    SceneObject* proto = tryGet(name, errors);
    if (!proto) {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        throw ContentError(all.empty() ? "no template named '" + std::string(name) + "'" : all);
    }
    return *proto;
}

// Tells whether a prototype is loaded or a file is there, without reading it, so a broken template
// also counts.
bool TemplateStore::exists(std::string_view name) const {
    if (loaded_.count(std::string(name))) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(
        engine_.assets().root() / "templates" / (std::string(name) + ".json"), ec);
}

// Lists the files on disk, so names that were only added in code are missing. A missing folder
// gives an empty list, because the error goes into ec.
std::vector<std::string> TemplateStore::allNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine_.assets().root() / "templates", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Stores just the pointer, so the prototype must outlive its use here. It replaces a loaded one,
// and also wins over an earlier failure, as tryGet looks in loaded_ first.
void TemplateStore::add(std::string name, SceneObject& prototype) {
    loaded_[std::move(name)] = &prototype;
}

SceneObject* TemplateStore::tryGet(std::string_view name, std::vector<std::string>& errors) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    // A failed template is not read again, even if its file has changed since.
    if (auto it = failed_.find(name); it != failed_.end()) {
        errors.insert(errors.end(), it->second.begin(), it->second.end());
        return nullptr;
    }
    const std::string key(name);
    // The name becomes part of a file path, so these are turned away before one is built.
    if (key.empty() || key.find("..") != std::string::npos || key.find('/') != std::string::npos) {
        errors.push_back("'" + key + "' is not a template name");
        return nullptr;
    }
    const std::filesystem::path file = engine_.assets().root() / "templates" / (key + ".json");
    // If A holds B and B holds A, loading_ is A, B when A is asked for again.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        errors.push_back(file.string() + ": template '" + key + "' contains itself");
        return nullptr;
    }
    // With 16 templates already being read, a seventeenth is refused.
    if (loading_.size() >= maxNesting) {
        errors.push_back(file.string() + ": templates nested more than " + std::to_string(maxNesting) +
                         " deep (in '" + loading_.front() + "')");
        return nullptr;
    }
    std::vector<std::string> faults;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        faults.push_back(file.string() + ": no template named '" + key + "'");
    const nlohmann::json data = faults.empty() ? readJsonFile(file, faults) : nlohmann::json();
    SceneObject* root = nullptr;
    if (!data.is_null()) {
        loading_.push_back(key);
        ContentReader reader(engine_, file.string(), faults);
        if (!data.is_object())
            faults.push_back(file.string() + ": a template is one object");
        else
            reader.readObjects(data);
        reader.readFields();
        loading_.pop_back();
        // The tree is taken from the reader only when it is faultless and has exactly one root.
        if (faults.empty() && reader.roots().size() == 1) root = reader.release().front();
        if (!root && faults.empty()) faults.push_back(file.string() + ": a template is one object");
    }
    if (!root) {
        // Copied to the caller before the move below empties the list.
        errors.insert(errors.end(), faults.begin(), faults.end());
        failed_[key] = std::move(faults);
        return nullptr;
    }
    loaded_[key] = root;
    return root;
}
}  // namespace engine
