#pragma once
// A private X display for one test: Xvfb on a free display number, with Mesa's llvmpipe for GLES.
#include <sys/types.h>

#include <string>

namespace desktop::testing {
class XvfbDisplay {
  public:
    // Starts Xvfb and points DISPLAY at it. ready() tells whether it came up; why() says why not.
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return !name_.empty(); }
    const std::string& why() const { return why_; }
    const std::string& name() const { return name_; }  // ":7"

  private:
    pid_t pid_ = -1;
    std::string name_;
    std::string why_;
};
}  // namespace desktop::testing
