#pragma once
// A controller's parameter values (bool value or trigger set, one per parameter), kept inside the
// controller for the few parameters controllers have: a unit reads its "Attacking" every tick,
// and thousands of them would each visit a separate allocation. More parameters than fit go to
// the heap.
#include <array>
#include <cstddef>
#include <vector>

namespace engine {
class ParameterValues {
  public:
    void assign(std::size_t count, char value) {
        count_ = count;
        if (count <= kInline) {
            spilled_.clear();
            inline_.fill(value);
        } else {
            spilled_.assign(count, value);
        }
    }
    std::size_t size() const { return count_; }
    char& operator[](std::size_t i) { return data()[i]; }
    char operator[](std::size_t i) const { return data()[i]; }
    const char* data() const { return count_ <= kInline ? inline_.data() : spilled_.data(); }
    char* data() { return count_ <= kInline ? inline_.data() : spilled_.data(); }

  private:
    static constexpr std::size_t kInline = 16;
    std::size_t count_ = 0;
    std::array<char, kInline> inline_{};
    std::vector<char> spilled_;
};
}  // namespace engine
