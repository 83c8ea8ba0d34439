#pragma once
// Tests that need a display: each gets its own Xvfb, or is skipped when Xvfb cannot start.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/desktop/xvfb_display.hpp"

namespace desktop::testing {
// SDL loads the X11, D-Bus and GL libraries itself and unloads them when it quits; what they
// keep until exit then has no library name, and the sanitizer's leak report cannot tell it
// from ours. Held loaded, their allocations match the suppressions in lsan.supp.
void keepDisplayLibrariesLoaded();

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // unless a test asks for another
        keepDisplayLibrariesLoaded();
        display_ = std::make_unique<XvfbDisplay>();
        if (!display_->ready()) GTEST_SKIP() << "no X display for this test: " << display_->why();
    }
    void TearDown() override {
        SDL_Quit();
        display_.reset();
    }

  private:
    std::unique_ptr<XvfbDisplay> display_;
};
}  // namespace desktop::testing
