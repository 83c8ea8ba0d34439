/*
 * Guards Args::get: a position past the end or a type other than the wanted one becomes a
 * ValueError, whose text counts arguments from 1 while the code counts from 0.
 */
#include "rooms/client/args.hpp"

namespace rooms {
void Args::check(std::size_t i, ValueType wanted) const {
    if (i >= values_.size()) {
        throw ValueError("argument " + std::to_string(i + 1) + " read as " + valueTypeName(wanted) +
                         ", but the call has " + std::to_string(values_.size()));
    }
    const ValueType actual = typeOf(values_[i]);
    if (actual != wanted) {
        throw ValueError("argument " + std::to_string(i + 1) + " is " + valueTypeWithArticle(actual) +
                         ", read as " + valueTypeWithArticle(wanted));
    }
}
}  // namespace rooms
