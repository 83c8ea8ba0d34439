/*
 * Reads the scene's "crowd" object over the defaults of CrowdSettings. A table pairs each accepted
 * key with its member and inclusive limits; a rejected entry logs a warning and leaves that member
 * at its default, while the other entries still apply.
 */
#include "engine/nav/crowd_settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace engine {
namespace {
// Each row sets exactly one of real and whole. That choice decides both which JSON numbers pass
// and which member is written, so a new row must leave the other one null.
struct Range {
    const char* key;
    float CrowdSettings::*real = nullptr;
    int CrowdSettings::*whole = nullptr;
    float lowest, highest;
};
// DetourCrowd samples at most 32 sectors and 4 rings.
constexpr Range kRanges[] = {
    {"neighbourRadii", &CrowdSettings::neighbourRadii, nullptr, 1, 100},
    {"pathLookaheadRadii", &CrowdSettings::pathLookaheadRadii, nullptr, 0, 1000},
    {"neighbourCellRadii", &CrowdSettings::neighbourCellRadii, nullptr, 1, 30},
    {"avoidanceSectors", nullptr, &CrowdSettings::avoidanceSectors, 1, 32},
    {"avoidanceRings", nullptr, &CrowdSettings::avoidanceRings, 1, 4},
    {"avoidanceDepth", nullptr, &CrowdSettings::avoidanceDepth, 1, 10},
};
}  // namespace

CrowdSettings CrowdSettings::fromScene(const nlohmann::json& settings) {
    CrowdSettings out;
    if (!settings.is_object()) return out;
    const auto block = settings.find("crowd");
    if (block == settings.end()) return out;
    if (!block->is_object()) {
        logWarn("scene settings: crowd must be an object");
        return out;
    }
    for (const auto& [key, value] : block->items()) {
        const Range* range = nullptr;
        for (const Range& r : kRanges)
            if (key == r.key) range = &r;
        // The order matters: range is tested before it is dereferenced, and the number check
        // precedes get, which throws on other types. For avoidanceRings 4 passes, 5 is out of
        // range and 2.0 fails as a non-integer.
        const bool fits = range && value.is_number() && (range->real || value.is_number_integer()) &&
                          value.get<float>() >= range->lowest && value.get<float>() <= range->highest;
        if (!fits) {
            logWarn("scene settings: crowd.{} is not a setting or has a wrong value", key);
            continue;
        }
        if (range->real)
            out.*(range->real) = value.get<float>();
        else
            out.*(range->whole) = value.get<int>();
    }
    return out;
}
}  // namespace engine
