#pragma once
// Sprite images (assets/sprites/NAME.png) as GL textures with mipmaps, loaded once, and the
// quality settings' mipmap limit and anisotropic filtering applied to every one of them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_catalog.hpp"
#include "engine/core/object_store.hpp"
#include "engine/render/graphics_quality.hpp"
#include "platform/desktop/gl/gl_handles.hpp"

namespace desktop {
struct TextureInfo {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    int levels = 1;
    int anisotropy = 1;  // the texture's own level, used in the per-texture mode
};

class TextureCache {
  public:
    // Interface sprites are seen face on; surfaces of the world at grazing angles.
    static constexpr int interfaceAnisotropy = 1;
    static constexpr int surfaceAnisotropy = 4;

    explicit TextureCache(const engine::AssetCatalog& assets);

    // The sprite's texture; nullptr (logged once) when it is missing or unreadable.
    const TextureInfo* sprite(std::string_view name, int anisotropy = interfaceAnisotropy);
    // Applies the mipmap limit and anisotropic mode to every texture, now and as they load.
    void applyQuality(int mipmapLimit, engine::AnisotropicMode mode);
    // The filtering level a texture gets under the current mode.
    int effectiveAnisotropy(const TextureInfo& t) const;
    int maxAnisotropy() const { return maxAnisotropy_; }

  private:
    void configure(const TextureInfo& t) const;

    const engine::AssetCatalog& assets_;
    std::vector<gl::Texture> owned_;
    engine::StringMap<TextureInfo> byName_;
    int mipmapLimit_ = 0;
    engine::AnisotropicMode anisotropic_ = engine::AnisotropicMode::perTexture;
    int maxAnisotropy_ = 1;
};
}  // namespace desktop
