/*
 * Builds an engine from test options and moves it on by whole frames of one fixed length. The
 * input helpers change the input state and then step, so a press and its release fall in different
 * frames, and the release has been processed when the helper returns.
 */
#include "engine/testing/test_world.hpp"

#include <stdexcept>

namespace engine::testing {
TestWorld::TestWorld(const Registration& registerTypes, TestWorldOptions options) : frameTime_(options.frameTime) {
    auto registry = std::make_unique<Registry>();
    if (registerTypes) registerTypes(*registry);
    EngineConfig config;
    // An empty option becomes a path that is not expected to exist, which gives a world without
    // content files.
    config.assetsDir = options.assetsDir.empty() ? "/nonexistent-sandkeep-assets" : options.assetsDir;
    config.screenSize = options.screenSize;
    engine_ = std::make_unique<Engine>(config, std::move(registry));
}

TestWorld::~TestWorld() = default;

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->step(frameTime_);
}

void TestWorld::stepSeconds(float seconds) {
    // Adding a half rounds to the nearest frame. For 0.1 seconds at 1/60 the sum is about 6.5, cut
    // to 6; without it, a quotient just under 6 would lose a frame.
    const int frames = static_cast<int>(seconds / frameTime_ + 0.5f);
    step(frames);
}

bool TestWorld::stepUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / frameTime_ + 0.5f);
    // Asks before each step, so a condition that already holds costs no frame, and once more after
    // the last step.
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

SceneObject& TestWorld::find(std::string_view name) {
    SceneObject* o = objects().find(name);
    if (!o) throw std::runtime_error("test world: no active object named '" + std::string(name) + "'");
    return *o;
}

void TestWorld::tap(Vec2 at) {
    input().setPointer(at);
    input().pressMouse(0);
    step();
    input().releaseMouse(0);
    step();
}

void TestWorld::drag(Vec2 from, Vec2 to, int frames) {
    input().setPointer(from);
    input().pressMouse(0);
    step();
    for (int i = 1; i <= frames; ++i) {
        // Counts from 1 because the press frame already used the starting point. With 10 frames,
        // the third stands at three tenths of the way and the tenth at the end point.
        input().setPointer(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        step();
    }
    input().releaseMouse(0);
    step();
}

void TestWorld::pressKey(Key key) {
    input().pressKey(key);
    step();
    input().releaseKey(key);
    step();
}

void TestWorld::touchTap(Vec2 at, int fingerId) {
    input().touchDown(fingerId, at);
    // The pointer position follows the finger, but no mouse button is pressed.
    input().setPointer(at);
    step();
    input().touchUp(fingerId, at);
    step();
}

void TestWorld::touchDrag(Vec2 from, Vec2 to, int frames, int fingerId) {
    input().touchDown(fingerId, from);
    input().setPointer(from);
    step();
    for (int i = 1; i <= frames; ++i) {
        const Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        input().touchMove(fingerId, at);
        input().setPointer(at);
        step();
    }
    input().touchUp(fingerId, to);
    step();
}
}  // namespace engine::testing
