#pragma once
// The frame on screen as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

// Reads the bound framebuffer (the drawn frame before it is shown).
Pixels readFramebuffer(int width, int height);
// False (with a log line) when the file cannot be written.
bool writePng(const std::string& path, const Pixels& pixels);
}  // namespace desktop
