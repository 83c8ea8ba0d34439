#pragma once
// What a field needs while it is read from scene data, and how references move in a copy.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/asset_ref.hpp"

namespace engine {
class SceneObject;
class Component;

struct LoadContext {
    std::string file;
    std::string object;
    std::string component;
    std::string field;
    std::vector<std::string>* errors = nullptr;
    std::function<SceneObject*(std::string_view)> findObject;
    std::function<SceneObject*(std::string_view)> findTemplate;
    std::function<bool(AssetKind, std::string_view)> assetExists;

    // Records "file: object 'o': component 'c': field 'f': message".
    void error(const std::string& message) const;
    std::string where() const;
};

// Source-to-copy table of a deep copy: references into the copied tree follow the copy.
class Remap {
public:
    void addObject(const SceneObject* from, SceneObject* to) { objects_.emplace_back(from, to); }
    void addComponent(const Component* from, Component* to) { components_.emplace_back(from, to); }
    void seal();
    SceneObject* object(const SceneObject* from) const { return lookup(objects_, from); }
    Component* component(const Component* from) const { return lookup(components_, from); }
    void clear() { objects_.clear(); components_.clear(); }

private:
    template <class K, class V>
    static V* lookup(const std::vector<std::pair<const K*, V*>>& table, const K* key) {
        auto it = std::lower_bound(table.begin(), table.end(), key,
                                   [](const auto& e, const K* k) { return e.first < k; });
        return it != table.end() && it->first == key ? it->second : nullptr;
    }
    std::vector<std::pair<const SceneObject*, SceneObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};
}  // namespace engine
