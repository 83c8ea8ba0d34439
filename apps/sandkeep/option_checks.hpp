#pragma once
// Checks of the command line's numbers, with messages that say what the option takes
// ("a whole number from 1 to 34"), not how the parser failed.
#include <CLI/CLI.hpp>
#include <optional>

namespace sandkeep {
// A whole number in [low, high] (no upper end when `high` is empty).
CLI::Validator wholeNumber(long long low, std::optional<long long> high = std::nullopt);
// A number of seconds in [low, high] (no upper end when `high` is empty).
CLI::Validator secondsBetween(double low, std::optional<double> high = std::nullopt);
}  // namespace sandkeep
