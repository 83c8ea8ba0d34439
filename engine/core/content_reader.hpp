#pragma once
// Reads scene objects from scene and template data (JSON) into prototypes, checking every
// type, field and reference against the registry. Faults are collected, not thrown, so that
// a check can list all of them at once.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
class Component;

// Parses a JSON file; on a fault records "file: message" and returns null.
nlohmann::json readJsonFile(const std::filesystem::path& file, std::vector<std::string>& errors);

class ContentReader {
public:
    // Objects nested deeper than this in one file are refused: content that deep is a mistake,
    // and reading it would exhaust the stack.
    static constexpr int maxNesting = 64;

    ContentReader(Engine& engine, std::string file, std::vector<std::string>& errors);
    ~ContentReader();
    ContentReader(const ContentReader&) = delete;
    ContentReader& operator=(const ContentReader&) = delete;

    // First pass: the objects of a list (or one object) become prototypes.
    void readObjects(const nlohmann::json& list);
    SceneObject* readObject(const nlohmann::json& entry, SceneObject* parent, const std::string& parentPath,
                            int depth = 1);
    // Second pass: field values, now that every object of the file can be referred to.
    void readFields();
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Hands the prototypes over; otherwise the reader removes them when it goes.
    std::vector<SceneObject*> release();

private:
    struct PendingComponent {
        Component* component;
        const nlohmann::json* data;
        std::string objectPath;
    };
    void readComponent(SceneObject& object, const nlohmann::json& entry, const std::string& path);
    void readOverrides(SceneObject& object, const nlohmann::json& list, const std::string& path);
    SceneObject* resolve(const std::string& nameOrPath, std::string& problem) const;

    Engine& engine_;
    std::string file_;
    std::vector<std::string>& errors_;
    std::vector<SceneObject*> roots_;
    std::vector<PendingComponent> pending_;
};
}  // namespace engine
