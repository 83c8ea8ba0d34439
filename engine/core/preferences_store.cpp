#include "engine/core/preferences_store.hpp"

namespace engine {
// A key read with another type than it was written with reads as that type's default.
int MemoryPreferences::getInt(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
}

float MemoryPreferences::getFloat(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

std::string MemoryPreferences::getString(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void MemoryPreferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}
}  // namespace engine
