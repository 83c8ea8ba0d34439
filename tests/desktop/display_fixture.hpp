#pragma once
// Tests that need a display: each gets its own Xvfb, or is skipped when Xvfb cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "tests/desktop/xvfb_display.hpp"

namespace desktop::testing {
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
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
