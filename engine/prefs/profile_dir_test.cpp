/*
 * Checks how the environment decides the profile folder: an absolute XDG_DATA_HOME wins, and an
 * unset, empty or relative one gives way to the folder under HOME. The variables belong to the
 * whole process, so each is set through a guard that restores it when its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/prefs/preferences.hpp"

namespace engine {
namespace {
// Sets or clears one environment variable for a scope, then puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied, as a later setenv may invalidate the pointer from getenv. A null
    // `value` clears the variable, which is a different case from "".
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Not copied, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ProfileDir, FollowsXdgDataHomeAndFallsBackToHome) {
    struct Case {
        const char* xdgDataHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/me", "/data/me/sandkeep"},
        {nullptr, "/home/player/.local/share/sandkeep"},
        {"", "/home/player/.local/share/sandkeep"},
        {"relative/data", "/home/player/.local/share/sandkeep"},
    };
    const ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(Preferences::defaultProfileDir(), c.expected);
    }
}
}  // namespace
}  // namespace engine
