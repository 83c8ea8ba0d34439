/*
 * Decodes sprite files to RGBA and refuses those that are unreadable or too large. Size is tested
 * twice before any pixels are decoded: first from the raw PNG header, then from what stb_image
 * reports. The folder check runs the same decoder on each sprite and collects the error texts.
 */
#include "engine/render/sprite_file.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/asset_catalog.hpp"

namespace engine {
namespace {
struct FreeImage {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// The size a PNG's header claims, read before the image reader, which refuses sizes beyond its
// own bounds without saying so.
bool pngClaims(const std::filesystem::path& file, std::uint32_t& w, std::uint32_t& h) {
    // The signature takes bytes 0 to 7, the chunk length 8 to 11 and IHDR 12 to 15; width follows
    // at 16 and height at 20. A shorter file returns false, which leaves the verdict to stb_image.
    unsigned char head[24] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(signature), std::end(signature), head) ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // Big-endian: the bytes 00 00 08 00 give 2048. Each byte is widened before its shift, since
    // 0x80 shifted by 24 does not fit a signed int.
    const auto be = [&](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
               std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]);
    };
    w = be(16);
    h = be(20);
    return true;
}

std::string tooLarge(const std::string& name, std::uint64_t w, std::uint64_t h) {
    return name + ": " + std::to_string(w) + "x" + std::to_string(h) + " pixels; a sprite is at most " +
           std::to_string(maxSpriteSide) + " on a side";
}
}  // namespace

SpritePixels decodeSpriteFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::uint32_t claimedW = 0, claimedH = 0;
    if (pngClaims(file, claimedW, claimedH) && (claimedW > maxSpriteSide || claimedH > maxSpriteSide))
        throw ContentError(tooLarge(name, claimedW, claimedH));
    int w = 0, h = 0, channels = 0;
    // The size first: a file may claim a size whose pixels would not fit in memory.
    if (!stbi_info(name.c_str(), &w, &h, &channels))
        throw ContentError(name + ": not an image this game reads (" + stbi_failure_reason() + ")");
    // The sides are signed here; clamping at 0 keeps a negative one from being printed as a huge
    // unsigned number.
    if (w < 1 || h < 1 || w > maxSpriteSide || h > maxSpriteSide)
        throw ContentError(tooLarge(name, static_cast<std::uint64_t>(std::max(w, 0)),
                                    static_cast<std::uint64_t>(std::max(h, 0))));
    // The final 4 makes stb_image expand its output to RGBA, while channels receives the file's
    // own count. The copy below therefore uses 4, not channels.
    const std::unique_ptr<stbi_uc, FreeImage> pixels(stbi_load(name.c_str(), &w, &h, &channels, 4));
    if (!pixels) throw ContentError(name + ": the image cannot be decoded (" + stbi_failure_reason() + ")");
    SpritePixels out;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels.get(),
                    pixels.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return out;
}

std::vector<std::string> checkSpriteFiles(const AssetCatalog& assets) {
    const std::vector<std::filesystem::path> files = assets.files(AssetKind::sprite);
    std::vector<std::string> errors;
    for (const auto& file : files) {
        try {
            // Decoded just for its exceptions; the pixels are dropped. Anything other than a
            // ContentError ends the check.
            decodeSpriteFile(file);
        } catch (const ContentError& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}
}  // namespace engine
