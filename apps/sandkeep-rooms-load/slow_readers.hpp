#pragma once
// The slow-reader attack, measured: one sender in a room of 16 sends as much as its budget lets
// it to the others, and the others read only every few seconds and through a small socket
// buffer, so that they fall further behind all the time. A reader that is dropped comes back
// and joins again. The server's resident memory is printed every few seconds: it must stay flat.
#include <string>

namespace rooms::load {
struct SlowReaderAttack {
    std::string serverPath;
    std::string serverCpus;
    int readers = 15;
    double seconds = 60;
    double sampleSeconds = 5;
    int workers = 1;
};

int runSlowReaderAttack(const SlowReaderAttack& attack);
}  // namespace rooms::load
