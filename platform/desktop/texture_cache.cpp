/*
 * Turns sprite files into mipmapped GL textures on first request and keeps them by name. sprite()
 * decodes and uploads, then configure() sets the base mipmap level and the anisotropy;
 * applyQuality() runs configure() again over the loaded textures when a setting changes. byName_
 * holds the sizes and ids, with id 0 for a sprite that failed, and owned_ holds the GL handles.
 * The constructor already asks GL for its extensions, so a context must be current before it runs.
 */
#include "platform/desktop/texture_cache.hpp"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/render/sprite_file.hpp"

namespace desktop {
namespace {
bool hasExtension(const char* name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all && std::strstr(all, name);
}

// Levels down to 1x1: 256x64 gives 1 + 8 = 9, and 100x30 gives 1 + 6 = 7. The inner 1 keeps a size
// of 0 away from log2.
int mipLevels(int w, int h) {
    return 1 + static_cast<int>(std::floor(std::log2(std::max(std::max(w, h), 1))));
}
}  // namespace

TextureCache::TextureCache(const engine::AssetCatalog& assets) : assets_(assets) {
    if (hasExtension("GL_EXT_texture_filter_anisotropic")) {
        GLfloat most = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        // Without the extension the limit stays 1, and configure() then leaves the anisotropy
        // parameter alone.
        maxAnisotropy_ = std::max(1, static_cast<int>(most));
    }
}

const TextureInfo* TextureCache::sprite(std::string_view name, int anisotropy) {
    // An entry with id 0 is an earlier failure, answered without reading the file or logging
    // again. For a loaded sprite the first caller's anisotropy stays; a different one passed later
    // is ignored.
    if (auto it = byName_.find(name); it != byName_.end()) return it->second.id ? &it->second : nullptr;
    // The entry goes in before loading, so that each early return below leaves its id at 0 as the
    // mark of failure.
    TextureInfo& info = byName_[std::string(name)];
    const auto file = assets_.path(engine::AssetKind::sprite, name);
    if (file.empty()) {
        engine::logError("sprite '{}' cannot be read (no such file)", name);
        return nullptr;
    }
    engine::SpritePixels image;
    try {
        image = engine::decodeSpriteFile(file);
    } catch (const engine::ContentError& e) {
        engine::logError("sprite '{}' cannot be used: {}", name, e.what());
        return nullptr;
    }
    const int w = image.width, h = image.height;
    gl::Texture texture = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    info = {texture.id(), w, h, mipLevels(w, h), anisotropy};
    owned_.push_back(std::move(texture));
    configure(info);
    return &info;
}

int TextureCache::effectiveAnisotropy(const TextureInfo& t) const {
    switch (anisotropic_) {
        case engine::AnisotropicMode::off:
            return 1;
        case engine::AnisotropicMode::perTexture:
            return std::min(t.anisotropy, maxAnisotropy_);
        case engine::AnisotropicMode::forcedOn:
            // Raises low levels to 9, then keeps to the hardware's limit: a sprite at 1 gets 9
            // where 16 is possible, and 4 where 4 is the most.
            return std::min(std::max(t.anisotropy, 9), maxAnisotropy_);
    }
    return 1;
}

// The mipmap limit skips the finest levels, as if every texture were halved that many times.
void TextureCache::configure(const TextureInfo& t) const {
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Stops at the last level: a limit of 3 on a 2x2 texture, which has 2 levels, gives level 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(mipmapLimit_, t.levels - 1));
    if (maxAnisotropy_ > 1)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        static_cast<float>(effectiveAnisotropy(t)));
}

void TextureCache::applyQuality(int mipmapLimit, engine::AnisotropicMode mode) {
    if (mipmapLimit == mipmapLimit_ && mode == anisotropic_) return;
    mipmapLimit_ = mipmapLimit;
    anisotropic_ = mode;
    // Failed sprites are skipped: binding id 0 would change GL's default texture instead.
    for (const auto& [name, info] : byName_)
        if (info.id) configure(info);
}
}  // namespace desktop
