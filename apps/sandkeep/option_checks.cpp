/*
 * Makes CLI11 validators that parse the option's text themselves and answer with a full sentence.
 * CLI11 takes an empty string as success and anything else as the error message. The phrase for
 * the accepted range is built once, copied into the callback, and also serves as the validator's
 * description.
 */
#include "apps/sandkeep/option_checks.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace sandkeep {
namespace {
// Gives "from 1 to 34" with an upper end and "0 or more" without one.
std::string range(const std::string& low, const std::optional<std::string>& high) {
    return high ? "from " + low + " to " + *high : low + " or more";
}

template <class T>
bool parseWhole(const std::string& text, T& out) {
    // std::from_chars accepts no leading plus, so it is skipped here. A lone "+" is left in place
    // and fails to parse.
    const char* begin = text.data() + (text.size() > 1 && text.front() == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(begin, end, out);
    // Parsing must reach the end of the text, or "12abc" would pass as 12.
    return ec == std::errc() && stop == end;
}
}  // namespace

CLI::Validator wholeNumber(long long low, std::optional<long long> high) {
    const std::string wanted =
        "a whole number " +
        range(std::to_string(low), high ? std::optional(std::to_string(*high)) : std::nullopt);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            if (!parseWhole(text, value)) {
                // A number too long for the parser is still a number, just out of range.
                unsigned long long big = 0;
                // Only open-ended ranges from zero up get this second try. 9223372036854775808 is
                // one too large for long long but fits the unsigned type, so it passes.
                if (low >= 0 && !high && parseWhole(text, big)) return {};
                return "takes " + wanted + "; '" + text + "' is not one";
            }
            if (value < low || (high && value > *high)) return "takes " + wanted + "; " + text + " is not";
            return {};
        },
        wanted);
}

CLI::Validator secondsBetween(double low, std::optional<double> high) {
    const auto show = [](double v) { return fmt::format("{:g}", v); };
    const std::string wanted =
        "a number of seconds " + range(show(low), high ? std::optional(show(*high)) : std::nullopt);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            // from_chars also reads "inf" and "nan". A NaN would slip through the range test
            // below, since its comparisons are false.
            if (ec != std::errc() || stop != end || !std::isfinite(value))
                return "takes " + wanted + "; '" + text + "' is not one";
            if (value < low || (high && value > *high)) return "takes " + wanted + "; " + text + " is not";
            return {};
        },
        wanted);
}
}  // namespace sandkeep
