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

bool TemplateStore::exists(std::string_view name) const {
    if (loaded_.count(std::string(name))) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(
        engine_.assets().root() / "templates" / (std::string(name) + ".json"), ec);
}

std::vector<std::string> TemplateStore::allNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine_.assets().root() / "templates", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void TemplateStore::add(std::string name, SceneObject& prototype) { loaded_[std::move(name)] = &prototype; }

SceneObject* TemplateStore::tryGet(std::string_view name, std::vector<std::string>& errors) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    if (failed_.count(std::string(name))) return nullptr;  // reported the first time
    const std::string key(name);
    if (key.empty() || key.find("..") != std::string::npos || key.find('/') != std::string::npos) {
        errors.push_back("'" + key + "' is not a template name");
        return nullptr;
    }
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        errors.push_back("template '" + key + "' contains itself");
        return nullptr;
    }
    const std::filesystem::path file = engine_.assets().root() / "templates" / (key + ".json");
    const std::size_t before = errors.size();
    const nlohmann::json data = readJsonFile(file, errors);
    if (data.is_null()) {
        failed_[key] = true;
        return nullptr;
    }
    loading_.push_back(key);
    ContentReader reader(engine_, file.string(), errors);
    if (!data.is_object()) errors.push_back(file.string() + ": a template is one object");
    else reader.readObjects(data);
    reader.readFields();
    loading_.pop_back();
    if (errors.size() != before || reader.roots().size() != 1) {
        failed_[key] = true;
        return nullptr;
    }
    SceneObject* root = reader.release().front();
    loaded_[key] = root;
    return root;
}
}  // namespace engine
