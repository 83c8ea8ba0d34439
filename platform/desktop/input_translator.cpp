/*
 * Turns SDL events into calls on the engine's input state and tells the caller about resizing and
 * closing. Positions are converted to drawable pixels with y pointing up, so setGeometry has to
 * follow each size change. Touches get small engine numbers in place of SDL's ids, and the left
 * mouse button can play a finger as well. A lift in the same frame as its touch is held back until
 * the next beginFrame, which therefore has to run before that frame's events are handled.
 */
#include "platform/desktop/input_translator.hpp"

#include <algorithm>

#include "platform/desktop/key_map.hpp"

namespace desktop {
namespace {
// The engine puts right before middle, unlike SDL's own numbering. Other buttons give -1, which
// onMouseButton ignores.
int engineButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

// Sizes are raised to at least 1, so a window reported as zero cannot cause a division by zero. An
// 800 by 600 window with a 1600 by 1200 drawable gives a scale of 2 on both axes.
void InputTranslator::setGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
    scaleX_ = static_cast<float>(pixelWidth_) / static_cast<float>(std::max(windowWidth, 1));
    scaleY_ = static_cast<float>(pixelHeight_) / static_cast<float>(std::max(windowHeight, 1));
}

// SDL counts y down from the top, so it is scaled first and then subtracted from the drawable's
// height: y = 450 at scale 2 and height 1200 gives 300.
engine::Vec2 InputTranslator::mousePixels(int x, int y) const {
    return {static_cast<float>(x) * scaleX_,
            static_cast<float>(pixelHeight_) - static_cast<float>(y) * scaleY_};
}

// SDL gives finger positions as fractions from 0 to 1, so they need the drawable's size but not
// the window scale.
engine::Vec2 InputTranslator::fingerPixels(float nx, float ny) const {
    return {nx * static_cast<float>(pixelWidth_), (1.0f - ny) * static_cast<float>(pixelHeight_)};
}

// The held-back lifts go directly to the input state, and emptying the list frees their finger
// numbers. Clearing begunThisFrame_ lets fingers still down from the last frame lift without
// delay.
void InputTranslator::beginFrame(engine::InputState& input) {
    begunThisFrame_.clear();
    for (const LateLift& lift : lateLifts_) input.touchUp(lift.engineId, lift.position, lift.cancelled);
    lateLifts_.clear();
}

EventOutcome InputTranslator::handle(const SDL_Event& event, engine::InputState& input) {
    switch (event.type) {
        case SDL_QUIT:
            return EventOutcome::closeRequested;
        case SDL_WINDOWEVENT:
            // SDL sends this one for size changes made by the program as well as by the user.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return EventOutcome::resized;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return EventOutcome::closeRequested;
            return EventOutcome::none;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            onMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, input);
            return EventOutcome::none;
        case SDL_MOUSEMOTION:
            onMouseMotion(event.motion, input);
            return EventOutcome::none;
        case SDL_MOUSEWHEEL:
            input.addScroll({event.wheel.preciseX, event.wheel.preciseY});
            return EventOutcome::none;
        case SDL_KEYDOWN:
            // Auto-repeat would otherwise count as a new press while the key is held.
            if (!event.key.repeat) input.pressKey(keyFromSdl(event.key.keysym.sym));
            return EventOutcome::none;
        case SDL_KEYUP:
            input.releaseKey(keyFromSdl(event.key.keysym.sym));
            return EventOutcome::none;
        case SDL_TEXTINPUT:
            input.addText(event.text.text);
            return EventOutcome::none;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            onFinger(event.tfinger, input);
            return EventOutcome::none;
        default:
            return EventOutcome::none;
    }
}

// Mouse events SDL makes from touches also reach the mouse, as a touch screen's taps click.
void InputTranslator::onMouseButton(const SDL_MouseButtonEvent& e, bool pressed, engine::InputState& input) {
    const int button = engineButton(e.button);
    if (button < 0) return;
    const engine::Vec2 at = mousePixels(e.x, e.y);
    input.setPointer(at);
    if (pressed) {
        input.pressMouse(button);
    } else {
        input.releaseMouse(button);
    }
    // The mouse state is already updated here, so what follows only adds a touch. Events SDL
    // synthesised from a touch are left out because onFinger reports that same touch itself.
    if (!mouseAsFinger_ || button != 0 || e.which == SDL_TOUCH_MOUSEID) return;
    // The flag pairs each touch with one lift: a second press without a release starts no new
    // touch, and a release without a press ends none.
    if (pressed && !mouseFingerDown_) {
        mouseFingerDown_ = true;
        fingerDown(mouseFinger, at, input);
    } else if (!pressed && mouseFingerDown_) {
        mouseFingerDown_ = false;
        fingerUp(mouseFinger, at, false, input);
    }
}

void InputTranslator::onMouseMotion(const SDL_MouseMotionEvent& e, engine::InputState& input) {
    const engine::Vec2 at = mousePixels(e.x, e.y);
    input.setPointer(at);
    if (mouseFingerDown_ && e.which != SDL_TOUCH_MOUSEID) input.touchMove(mouseFinger, at);
}

void InputTranslator::onFinger(const SDL_TouchFingerEvent& e, engine::InputState& input) {
    const engine::Vec2 at = fingerPixels(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
        fingerDown(engineFinger(e.fingerId, true), at, input);
        return;
    }
    const int id = engineFinger(e.fingerId, false);
    // A motion or lift from a finger whose start was not seen has no number and is dropped.
    if (id < 0) return;
    if (e.type == SDL_FINGERMOTION) {
        input.touchMove(id, at);
    } else {
        // The SDL id is forgotten at once, but if the lift is held back its entry in lateLifts_
        // keeps the engine number taken.
        releaseFinger(e.fingerId);
        fingerUp(id, at, false, input);
    }
}

void InputTranslator::fingerDown(int engineId, engine::Vec2 at, engine::InputState& input) {
    input.touchDown(engineId, at);
    begunThisFrame_.push_back(engineId);
}

// For a touch that began this frame, only the final position is passed on now and the lift is
// queued; ending it at once would hide its beginning from code that looks once per frame.
void InputTranslator::fingerUp(int engineId, engine::Vec2 at, bool cancelled, engine::InputState& input) {
    const bool begunNow =
        std::find(begunThisFrame_.begin(), begunThisFrame_.end(), engineId) != begunThisFrame_.end();
    if (begunNow) {
        input.touchMove(engineId, at);
        lateLifts_.push_back({engineId, at, cancelled});
    } else {
        input.touchUp(engineId, at, cancelled);
    }
}

// Finger numbers are the lowest free ones, as phones number them; the mouse finger keeps 0
// while it is down.
int InputTranslator::engineFinger(SDL_FingerID id, bool allocate) {
    // A known SDL id keeps its number for as long as it is down, even if a second down event
    // arrives.
    for (const Finger& f : fingers_)
        if (f.sdlId == id) return f.engineId;
    if (!allocate) return -1;
    // Counts up from 0 to the first gap: with 0 and 2 in use, the new finger gets 1.
    int next = 0;
    while (fingerInUse(next)) ++next;
    fingers_.push_back({id, next});
    return next;
}

// A number is taken while the mouse finger, a queued lift or a tracked finger holds it. Leaving
// out the queued lifts would let a new touch share a number with one that has yet to end.
bool InputTranslator::fingerInUse(int engineId) const {
    if (mouseFingerDown_ && engineId == mouseFinger) return true;
    const auto late = [&](const LateLift& l) { return l.engineId == engineId; };
    if (std::any_of(lateLifts_.begin(), lateLifts_.end(), late)) return true;
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.engineId == engineId; });
}

void InputTranslator::releaseFinger(SDL_FingerID id) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.sdlId == id; });
}
}  // namespace desktop
