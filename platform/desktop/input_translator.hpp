#pragma once
// SDL's events into the engine's input state: mouse, keys, typed text, touches.
#include <SDL2/SDL_events.h>

#include <vector>

#include "engine/core/input_state.hpp"

namespace desktop {
enum class EventOutcome { none, resized, closeRequested };

class InputTranslator {
  public:
    // The mouse also acts as finger 0 (for trying the touch layouts on a desktop).
    void setMouseActsAsFinger(bool on) { mouseAsFinger_ = on; }
    // Window size in SDL's units and the drawable size in pixels, to convert positions.
    void setGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Call once per frame before the frame's events: lifts fingers that went down and up during
    // the previous frame, so that every touch is seen beginning before it ends.
    void beginFrame(engine::InputState& input);
    EventOutcome handle(const SDL_Event& event, engine::InputState& input);

    // Positions in pixels from the bottom-left of the drawable area.
    engine::Vec2 mousePixels(int x, int y) const;
    engine::Vec2 fingerPixels(float normalisedX, float normalisedY) const;

  private:
    struct Finger {
        SDL_FingerID sdlId;
        int engineId;
    };
    struct LateLift {
        int engineId;
        engine::Vec2 position;
        bool cancelled;
    };
    static constexpr int mouseFinger = 0;

    void onMouseButton(const SDL_MouseButtonEvent& e, bool pressed, engine::InputState& input);
    void onMouseMotion(const SDL_MouseMotionEvent& e, engine::InputState& input);
    void onFinger(const SDL_TouchFingerEvent& e, engine::InputState& input);
    void fingerDown(int engineId, engine::Vec2 at, engine::InputState& input);
    void fingerUp(int engineId, engine::Vec2 at, bool cancelled, engine::InputState& input);
    int engineFinger(SDL_FingerID id, bool allocate);
    void releaseFinger(SDL_FingerID id);
    bool fingerInUse(int engineId) const;

    bool mouseAsFinger_ = false;
    bool mouseFingerDown_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    int pixelWidth_ = 1280, pixelHeight_ = 720;
    std::vector<Finger> fingers_;
    std::vector<int> begunThisFrame_;
    std::vector<LateLift> lateLifts_;
};
}  // namespace desktop
