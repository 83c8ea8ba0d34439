#pragma once
// Templates: trees of scene objects kept as data (assets/templates/NAME.json), read once,
// kept as prototypes, and copied into the scene.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_store.hpp"

namespace engine {
class Engine;

class TemplateStore {
public:
    // Templates within templates deeper than this are refused (a chain that long is a mistake).
    static constexpr std::size_t maxNesting = 16;

    explicit TemplateStore(Engine& engine) : engine_(engine) {}

    // The prototype of a template, read on first use; throws ContentError when it is broken.
    SceneObject& get(std::string_view name);
    // Like get, but faults go into `errors` (and nullptr comes back). A broken template gives the
    // faults of its own file each time it is asked for, so a scene that uses it names the cause.
    SceneObject* tryGet(std::string_view name, std::vector<std::string>& errors);
    bool exists(std::string_view name) const;
    std::vector<std::string> allNames() const;
    // A template made in code (tests, tools) under a name.
    void add(std::string name, SceneObject& prototype);

private:
    Engine& engine_;
    StringMap<SceneObject*> loaded_;
    StringMap<std::vector<std::string>> failed_;  // broken templates and their faults
    std::vector<std::string> loading_;  // to refuse templates that contain themselves, or nest too deep
};
}  // namespace engine
