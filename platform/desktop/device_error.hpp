#pragma once
#include <stdexcept>
#include <string>

namespace desktop {
// A device the front end cannot run without (display, GLES 3 context) is missing.
struct DeviceError : std::runtime_error {
    explicit DeviceError(const std::string& what) : std::runtime_error(what) {}
};
}  // namespace desktop
