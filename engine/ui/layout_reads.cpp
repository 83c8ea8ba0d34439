/*
 * Records the memory spans one layout reads, canvas by canvas, and prefetches them in the next.
 * startCanvas() and note() fill the current lists, finish() turns them into the last layout's, and
 * fetch() walks those with a cursor that moves only forward until rewind(), finish() or clear()
 * resets it.
 */
#include "engine/ui/layout_reads.hpp"

#include <cstdint>
#include <tuple>

#include "engine/ui/canvas.hpp"

namespace engine::ui {
namespace {
constexpr std::uintptr_t lineBytes = 64;

// The same order as the layout's: world canvases first, then by sort order, then by age.
bool before(const LayoutReads::Place& a, const LayoutReads::Place& b) {
    return std::make_tuple(!a.world, a.sortOrder, a.joinOrder) <
           std::make_tuple(!b.world, b.sortOrder, b.joinOrder);
}

void fetchLines(const void* start, std::size_t bytes) {
    // Rounded down to a line's start: 40 bytes from address 100 touch the lines at 64 and 128.
    const auto first = reinterpret_cast<std::uintptr_t>(start) & ~(lineBytes - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    for (std::uintptr_t line = first; line < end; line += lineBytes)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
}  // namespace

LayoutReads::Place LayoutReads::placeOf(const Canvas& canvas) {
    return {canvas.space == CanvasSpace::world, canvas.sortOrder, canvas.joinOrder()};
}

void LayoutReads::startCanvas(const Canvas& canvas, const Place& place) {
    const auto at = static_cast<std::uint32_t>(spans_.size());
    // The canvases share one span list, so a canvas's range closes where the next one's begins.
    if (!canvases_.empty()) canvases_.back().end = at;
    canvases_.push_back({&canvas, place, at, at});
}

void LayoutReads::finish() {
    if (!canvases_.empty()) canvases_.back().end = static_cast<std::uint32_t>(spans_.size());
    canvases_.swap(lastCanvases_);
    spans_.swap(lastSpans_);
    canvases_.clear();
    spans_.clear();
    cursor_ = 0;
}

void LayoutReads::clear() {
    canvases_.clear();
    lastCanvases_.clear();
    spans_.clear();
    lastSpans_.clear();
    cursor_ = 0;
}

void LayoutReads::fetch(const Canvas& canvas, const Place& place) {
    while (cursor_ < lastCanvases_.size() && before(lastCanvases_[cursor_].place, place)) ++cursor_;
    if (cursor_ == lastCanvases_.size()) return;
    const CanvasSpans& last = lastCanvases_[cursor_];
    // The join order is compared as well, because a new canvas may sit at a removed one's address.
    if (last.canvas != &canvas || last.place.joinOrder != place.joinOrder) return;
    for (std::uint32_t i = last.first; i < last.end; ++i)
        fetchLines(lastSpans_[i].start, lastSpans_[i].bytes);
}
}  // namespace engine::ui
