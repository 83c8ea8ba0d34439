#pragma once
// What one layout read of each canvas, kept to ask the memory for it again a few canvases ahead
// in the next layout. A battle lays out hundreds of health bars a frame, each a canvas of four
// widgets whose objects and parts lie apart in memory, and without asking ahead the layout waits
// on each of those lines in turn. The addresses are hints only: a stale one costs a wasted fetch,
// never a wrong layout, so nothing needs to tell this list that a widget came or went.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::ui {
class Canvas;

class LayoutReads {
  public:
    // Where a canvas stands in the draw order (its sort key), so that the next layout finds its
    // reads with one walk along both layouts' canvases.
    struct Place {
        bool world = false;
        int sortOrder = 0;
        std::uint64_t joinOrder = 0;
    };
    static Place placeOf(const Canvas& canvas);

    // Recording, during a layout, canvas after canvas in draw order.
    void startCanvas(const Canvas& canvas, const Place& place);
    void note(const void* start, std::size_t bytes) { spans_.push_back({start, bytes}); }
    // The layout is over: what it read is what the next one asks for.
    void finish();
    // Drops every hint (a scene is unloading).
    void clear();

    // Asks the memory for what the last layout read of this canvas; canvases must be asked for
    // in draw order within one layout.
    void fetch(const Canvas& canvas, const Place& place);
    // Starts a new walk of the last layout's canvases.
    void rewind() { cursor_ = 0; }

  private:
    struct Span {
        const void* start;
        std::size_t bytes;
    };
    struct CanvasSpans {
        const Canvas* canvas;
        Place place;
        std::uint32_t first;
        std::uint32_t end;
    };
    // Being recorded now, and the last layout's.
    std::vector<CanvasSpans> canvases_, lastCanvases_;
    std::vector<Span> spans_, lastSpans_;
    std::size_t cursor_ = 0;
};
}  // namespace engine::ui
