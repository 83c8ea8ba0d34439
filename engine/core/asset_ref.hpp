#pragma once
// References from scene data to templates and to asset files.
#include <string>

namespace engine {
class SceneObject;

// A template by name; `prototype` is the loaded tree the copies are made from.
struct TemplateRef {
    std::string name;
    SceneObject* prototype = nullptr;
    explicit operator bool() const { return prototype != nullptr; }
};

enum class AssetKind { sprite, audioClip, mesh, material, font, animation, model };
const char* assetKindName(AssetKind kind);

// An asset by name (a file under assets/, or a built-in such as a primitive mesh).
template <AssetKind K>
struct AssetRef {
    static constexpr AssetKind kind = K;
    std::string name;
    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

using SpriteRef = AssetRef<AssetKind::sprite>;
using AudioClipRef = AssetRef<AssetKind::audioClip>;
using MeshRef = AssetRef<AssetKind::mesh>;
using MaterialRef = AssetRef<AssetKind::material>;
using FontRef = AssetRef<AssetKind::font>;
using ModelRef = AssetRef<AssetKind::model>;
}  // namespace engine
