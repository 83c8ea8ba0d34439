#pragma once
// Sprite images as the game reads them: decoded to RGBA with the game's limits, so that the
// content check and the window refuse the same files (a corrupt image, or one claiming a size no
// phone's GPU takes, would otherwise pass the check and draw a white box).
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class AssetCatalog;

// The largest side of a sprite: what every GLES 3 device can hold as one texture.
inline constexpr int maxSpriteSide = 2048;

struct SpritePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // width × height × 4 bytes, rows from the top
};

// Decodes a sprite file; throws ContentError naming the file and what is wrong with it.
SpritePixels decodeSpriteFile(const std::filesystem::path& file);
// Decodes every file under assets/sprites/ and lists the ones the game cannot use.
std::vector<std::string> checkSpriteFiles(const AssetCatalog& assets);
}  // namespace engine
