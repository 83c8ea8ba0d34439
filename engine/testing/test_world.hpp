#pragma once
// A headless world for tests and tools: an engine with a registry, fixed frame times and
// input injected the way a player gives it (taps, drags, keys).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

namespace engine::testing {
struct TestWorldOptions {
    std::string assetsDir;  // empty: a world with no content files
    float frameTime = 1.0f / 60.0f;
    Vec2 screenSize{1280, 720};
};

class TestWorld {
public:
    using Registration = std::function<void(Registry&)>;
    explicit TestWorld(const Registration& registerTypes = {}, TestWorldOptions options = {});
    ~TestWorld();

    Engine& engine() { return *engine_; }
    ObjectStore& objects() { return engine_->objects(); }
    InputState& input() { return engine_->input(); }
    PreferencesStore& prefs() { return engine_->preferences(); }

    void step(int frames = 1);
    void stepSeconds(float seconds);
    // Steps until the predicate holds or `maxSeconds` of frames have passed; true if it held.
    bool stepUntil(const std::function<bool()>& done, float maxSeconds);

    // The object of that name (active ones), failing the test loudly when it is missing.
    SceneObject& find(std::string_view name);

    // Input as a player gives it. Positions are pixels from the bottom-left.
    void tap(Vec2 at);                                  // press one frame, release the next
    void drag(Vec2 from, Vec2 to, int frames = 10);     // press, move over frames, release
    void pressKey(Key key);                             // down one frame, up the next
    void touchTap(Vec2 at, int fingerId = 0);
    // A finger down at `from`, moved over `frames` frames to `to`, lifted there.
    void touchDrag(Vec2 from, Vec2 to, int frames = 10, int fingerId = 0);

private:
    std::unique_ptr<Engine> engine_;
    float frameTime_;
};
}  // namespace engine::testing
