/*
 * Builds the place prefix of load errors, orders the pointer table used when copying trees, and
 * names asset kinds for messages.
 */
#include "engine/core/load_context.hpp"

#include <algorithm>

namespace engine {
std::string LoadContext::where() const {
    std::string s = file;
    // Empty parts are skipped, so file "a" with only field "f" set gives "a: field 'f'".
    if (!object.empty()) s += ": object '" + object + "'";
    if (!component.empty()) s += ": component '" + component + "'";
    if (!field.empty()) s += ": field '" + field + "'";
    return s;
}

void LoadContext::error(const std::string& message) const {
    // Without an error list the message is dropped.
    if (errors) errors->push_back(where() + ": " + message);
}

// Must run after the last add and before any lookup, which is a binary search by source pointer.
void Remap::seal() {
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::sort(objects_.begin(), objects_.end(), byKey);
    std::sort(components_.begin(), components_.end(), byKey);
}

const char* assetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::sprite: return "sprite";
        case AssetKind::audioClip: return "audio clip";
        case AssetKind::mesh: return "mesh";
        case AssetKind::material: return "material";
        case AssetKind::font: return "font";
        case AssetKind::animation: return "animation";
        case AssetKind::model: return "model";
    }
    return "asset";
}
}  // namespace engine
