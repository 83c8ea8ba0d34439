/*
 * Collects one frame's seconds and answers questions about them. Services are written by index but
 * read by a linear search on their pointer, so a service has to keep its index from call to call:
 * each add overwrites the slot's pointer yet sums onto its seconds.
 */
#include "engine/core/frame_profile.hpp"

#include <time.h>

#include <numeric>

namespace engine {
ThreadClock::time_point ThreadClock::now() noexcept {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // The cast comes before the product, so it is computed in the clock's own width: 2 s and 5 ns
    // give 2000000005.
    return time_point(duration(static_cast<rep>(t.tv_sec) * 1000000000 + t.tv_nsec));
}

double FrameProfile::service(const EngineSystem* s) const {
    for (const ServiceTime& t : services)
        if (t.service == s) return t.seconds;
    return 0;
}

double FrameProfile::serviceOnWorkers(const EngineSystem* s) const {
    for (const ServiceTime& t : services)
        if (t.service == s) return t.workerSeconds;
    return 0;
}

double FrameProfile::onWorkers() const {
    double sum = 0;
    for (const ServiceTime& t : services) sum += t.workerSeconds;
    return sum;
}

double FrameProfile::total() const { return std::accumulate(stages.begin(), stages.end(), 0.0); }

void FrameProfile::clear() {
    stages.fill(0);
    wall = 0;
    // The slots and their pointers stay; only the times restart.
    for (ServiceTime& t : services) t.seconds = t.workerSeconds = 0;
}

void FrameProfile::addService(std::size_t index, const EngineSystem* s, double seconds) {
    // Index 3 on an empty list makes four slots; the skipped ones hold a null service and zero
    // times.
    if (services.size() <= index) services.resize(index + 1);
    services[index].service = s;
    services[index].seconds += seconds;
}

void FrameProfile::addWorkerService(std::size_t index, const EngineSystem* s, double seconds) {
    if (services.size() <= index) services.resize(index + 1);
    services[index].service = s;
    services[index].workerSeconds += seconds;
}
}  // namespace engine
