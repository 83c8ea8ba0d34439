/*
 * Copies the bound framebuffer into memory as RGBA bytes and writes such a copy out as a PNG. The
 * two steps meet in Pixels, whose rows are tightly packed, four bytes a pixel.
 */
#include "platform/desktop/screenshot.hpp"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.hpp"

namespace desktop {
Pixels readFramebuffer(int width, int height) {
    Pixels p;
    p.width = std::max(width, 0);
    p.height = std::max(height, 0);
    const std::size_t row = static_cast<std::size_t>(p.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(p.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    // OpenGL delivers the bottom row first, so rows are copied in reverse: with height 3, output
    // row 0 comes from row 2.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(p.height - 1 - y) * row, row);
    return p;
}

bool writePng(const std::string& path, const Pixels& pixels) {
    // An empty image counts as a failure and is not handed to the PNG writer.
    if (pixels.width == 0 || pixels.height == 0 ||
        !stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        engine::logError("cannot write the screenshot {}", path);
        return false;
    }
    engine::logInfo("screenshot written to {} ({}x{})", path, pixels.width, pixels.height);
    return true;
}
}  // namespace desktop
