#include "engine/core/frame_profile.hpp"

#include <numeric>

namespace engine {
double FrameProfile::service(const EngineSystem* s) const {
    for (const ServiceTime& t : services)
        if (t.service == s) return t.seconds;
    return 0;
}

double FrameProfile::total() const { return std::accumulate(stages.begin(), stages.end(), 0.0); }

void FrameProfile::clear() {
    stages.fill(0);
    for (ServiceTime& t : services) t.seconds = 0;
}

void FrameProfile::addService(std::size_t index, const EngineSystem* s, double seconds) {
    if (services.size() <= index) services.resize(index + 1);
    services[index].service = s;
    services[index].seconds += seconds;
}
}  // namespace engine
