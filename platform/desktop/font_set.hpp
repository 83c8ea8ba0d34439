#pragma once
// The fonts of the interface through SDL2_ttf, opened once per face and pixel size: DejaVu Sans
// for every label that names no font, or a font file under assets/fonts/.
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/asset_catalog.hpp"

namespace desktop {
class FontSet {
  public:
    // Starts SDL_ttf and finds the interface font; throws DeviceError when there is none.
    explicit FontSet(const engine::AssetCatalog& assets);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The face at a pixel size (sizes round to whole pixels); never null.
    TTF_Font* font(std::string_view name, float pixels);
    const std::string& defaultPath() const { return defaultPath_; }

  private:
    std::string pathOf(std::string_view name) const;

    const engine::AssetCatalog& assets_;
    std::string defaultPath_;
    std::map<std::pair<std::string, int>, TTF_Font*, std::less<>> open_;
};

// Code points of UTF-8 text, one at a time; broken bytes read as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& at);
}  // namespace desktop
