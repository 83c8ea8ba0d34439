#pragma once
// The behaviours that take part in one of the frame loop's moments (ticks, after-ticks, the
// interface hooks), in creation order. Only behaviours whose type has code of its own for the
// moment are listed, so a loop over the list visits none that would do nothing: most of a
// battle's behaviours tick and have no after-tick, or the other way round. A removed behaviour
// leaves a hole (a loop over the list may be running); the holes are closed at the end of a frame.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class MomentList {
public:
    explicit MomentList(Moment moment) : moment_(moment) {}

    void add(Behaviour& b);
    void remove(Behaviour& b);  // when listed
    // Closes the holes once they are many; the behaviours moved learn their new places.
    void closeHoles();

    std::size_t size() const { return entries_.size(); }
    Behaviour* operator[](std::size_t i) const { return entries_[i]; }

private:
    std::uint32_t& slotOf(Behaviour& b) const { return b.momentSlots_[static_cast<std::size_t>(moment_)]; }

    Moment moment_;
    std::vector<Behaviour*> entries_;
    std::size_t holes_ = 0;
};
}  // namespace engine
