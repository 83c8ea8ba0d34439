/*
 * Registers one model library per engine and connects it to scene loading, animation clips and
 * content checks. The callbacks hold the library by reference, so it has to outlive them.
 */
#include "engine/model/model_types.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/model/model_builder.hpp"
#include "engine/model/model_library.hpp"

namespace engine {
ModelLibrary& installModels(Engine& engine) {
    if (ModelLibrary* existing = engine.system<ModelLibrary>()) return *existing;
    ModelLibrary& library = engine.addSystem<ModelLibrary>(engine);
    engine.addObjectBuilder("model", [&library](const nlohmann::json& value, SceneObject& object, LoadContext& ctx) {
        buildModelFromData(library, value, object, ctx);
    });
    // Connects only an animation system that is already installed; a repeat call returns early and
    // never reaches this.
    if (auto* anim = engine.system<AnimationSystem>())
        anim->library().setModelClips([&library](std::string_view name) { return library.clips(name); });
    engine.addContentCheck([&library](std::vector<std::string>& errors) {
        for (std::string& e : library.checkAll()) errors.push_back(std::move(e));
    });
    return library;
}
}  // namespace engine
