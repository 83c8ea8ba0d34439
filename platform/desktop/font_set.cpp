/*
 * Turns a label's font name and pixel size into an open SDL_ttf face. A request is resolved to a
 * file by pathOf, and the opened face is kept in open_ until the set is destroyed, so pointers
 * handed out stay valid that long. The separate UTF-8 reader steps through text one code point per
 * call.
 */
#include "platform/desktop/font_set.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "platform/desktop/device_error.hpp"
#include "platform/desktop/font_finder.hpp"

namespace desktop {
FontSet::FontSet(const engine::AssetCatalog& assets) : assets_(assets), defaultPath_(findInterfaceFont()) {
    if (defaultPath_.empty())
        throw DeviceError("the interface font DejaVu Sans is missing (install fonts-dejavu-core)");
    if (TTF_Init() != 0) throw DeviceError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

FontSet::~FontSet() {
    // Faces have to be closed while SDL_ttf is still running.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    TTF_Quit();
}

std::string FontSet::pathOf(std::string_view name) const {
    if (name.empty()) return defaultPath_;
    const auto file = assets_.path(engine::AssetKind::font, name);
    return file.empty() ? defaultPath_ : file.string();
}

TTF_Font* FontSet::font(std::string_view name, float pixels) {
    const int size = std::clamp(static_cast<int>(std::lround(pixels)), 1, 512);
    const auto key = std::make_pair(std::string(name), size);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(pathOf(name).c_str(), size);
    if (!font) {
        engine::logError("font '{}' cannot be opened ({}); using DejaVu Sans", name, TTF_GetError());
        font = TTF_OpenFont(defaultPath_.c_str(), size);
        if (!font) throw DeviceError(std::string("DejaVu Sans cannot be opened: ") + TTF_GetError());
    }
    // A fallback face is stored under the requested name too, so a broken file is tried and logged
    // once per size.
    open_.emplace(key, font);
    return font;
}

char32_t nextCodePoint(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return U'\uFFFD';
    // The mask keeps the lead byte's payload bits: E2 82 AC has two extra bytes, 0x3F >> 2 leaves
    // 0x02, and the result is U+20AC.
    char32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call starts on it.
        if (at >= s.size() || (byte(at) & 0xC0) != 0x80) return U'\uFFFD';
        cp = (cp << 6) | (byte(at++) & 0x3F);
    }
    return cp;
}
}  // namespace desktop
