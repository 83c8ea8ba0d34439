#pragma once
// The arguments of a remote call, read by position and type.
#include <span>
#include <string>
#include <vector>

#include "rooms/codec/values.hpp"

namespace rooms {
class Args {
  public:
    Args() = default;
    explicit Args(std::span<const Value> values) : values_(values.begin(), values.end()) {}

    std::size_t size() const { return values_.size(); }
    const Value& operator[](std::size_t i) const { return values_.at(i); }
    std::span<const Value> all() const { return values_; }
    std::vector<Value>& storage() { return values_; }

    // Throws ValueError naming the position and both types when the argument has another type,
    // or when there is no argument `i`.
    template <class T>
    const T& get(std::size_t i) const {
        check(i, valueTypeOf<T>());
        return std::get<T>(values_[i]);
    }

  private:
    void check(std::size_t i, ValueType wanted) const;
    std::vector<Value> values_;
};
}  // namespace rooms
