/*
 * Places text blocks, estimates their size without a font, and converts between code points and
 * bytes. The counting rests on one test: a byte of the form 10xxxxxx continues a character and is
 * not counted.
 */
#include "engine/ui/text_align.hpp"

#include <algorithm>

namespace engine::ui {
namespace {
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

Rect alignText(const Rect& area, Vec2 textSize, TextAlign align) {
    const int index = static_cast<int>(align);
    const int column = index % 3;  // 0 left, 1 centre, 2 right
    const int row = index / 3;     // 0 top, 1 middle, 2 bottom
    // Negative when the text is larger than the area; centred text then sticks out equally on both
    // sides.
    const Vec2 room = area.size - textSize;
    const float x = area.min.x + room.x * static_cast<float>(column) * 0.5f;
    // Rows count from the top but y points up, hence 2 - row: the top row gets all the spare
    // height.
    const float y = area.min.y + room.y * static_cast<float>(2 - row) * 0.5f;
    return {{x, y}, textSize};
}

Vec2 FixedAdvanceMeasurer::measure(std::string_view text, const FontRef&, float fontSize) const {
    // Each "\n" adds a line, even at the end, so "a\n" is two lines high.
    int lines = text.empty() ? 0 : 1;
    int longest = 0;
    int current = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        if (!continuationByte(c)) longest = std::max(longest, ++current);
    }
    return {static_cast<float>(longest) * advance * fontSize,
            static_cast<float>(lines) * lineHeight * fontSize};
}

int codePointCount(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (!continuationByte(c)) ++n;
    return n;
}

std::size_t byteOffsetOf(std::string_view text, int index) {
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuationByte(text[i])) continue;
        if (seen == index) return i;
        ++seen;
    }
    // Reached for an index at or past the end, and also for a negative one.
    return text.size();
}
}  // namespace engine::ui
