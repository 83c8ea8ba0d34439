#include "engine/core/object_store.hpp"

#include <stdexcept>

#include "engine/core/registry.hpp"

namespace engine {
const TypeInfo& registeredType(const ObjectStore& store, TypeId id) {
    const TypeInfo* info = store.registry().find(id);
    if (!info) throw std::logic_error("component type used before it was registered");
    return *info;
}

ObjectStore::ObjectStore(Engine& engine, Registry& registry) : engine_(engine), registry_(registry) {}

ObjectStore::~ObjectStore() {
    // Hooks may reach back into the store; run them while everything still exists.
    for (SceneObject* root : roots()) removeNow(*root);
}
}  // namespace engine
