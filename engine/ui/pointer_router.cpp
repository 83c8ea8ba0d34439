/*
 * Turns the input state of a frame into hook calls on behaviours. The mouse and each finger keep a
 * Track between frames; update looks up the topmost widget, finds the object that handles it, then
 * sends hover changes first and press, drag, release and click after them. Because a Track
 * remembers the object pressed, drags and the release still reach it when the pointer has moved
 * elsewhere. Calling route twice on the same input would repeat the mouse's press edges.
 */
#include "engine/ui/pointer_router.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {
namespace {
using Hook = void (Behaviour::*)(const PointerEvent&);

bool listening(const Component& c) {
    // The flag has to be checked before the cast, which is valid only for components that are
    // behaviours.
    if (!c.typeInfo().behaviour) return false;
    const auto& b = static_cast<const Behaviour&>(c);
    return b.started() && b.isActiveAndEnabled();
}

// The object's activity is checked once, but each component is asked again just before its call,
// so a hook that disables a later component keeps this same event from it.
void deliver(SceneObject* object, Hook hook, const PointerEvent& event) {
    if (!object || !object->activeInHierarchy()) return;
    const ObjRef target(object);
    // By index and with a liveness check: a hook may add components or remove the object.
    for (std::size_t i = 0; target && i < object->components().size(); ++i) {
        Component& c = *object->components()[i];
        if (listening(c)) (static_cast<Behaviour&>(c).*hook)(event);
    }
}

// The nearest object from the widget up to its canvas that carries a listening behaviour.
SceneObject* handlerFor(const WidgetNode& node) {
    const SceneObject* canvasObject = &node.canvas->object();
    for (SceneObject* o = node.object.get(); o; o = o->parent()) {
        for (const auto& c : o->components())
            if (listening(*c)) return o;
        // Breaking after the search lets the canvas's own object handle events, while objects
        // above it, such as an outer canvas, hear nothing.
        if (o == canvasObject) break;
    }
    return nullptr;
}
}  // namespace

// Forgets hover and presses without sending exit or release. The last mouse position is kept, so a
// mouse at rest stays asleep afterwards.
void PointerRouter::reset() {
    mouse_ = {};
    mouseAwake_ = false;
    touches_.clear();
}

void PointerRouter::route(UiSystem& ui, const InputState& input) {
    routeTouches(ui, input);
    routeMouse(ui, input);
}

void PointerRouter::routeMouse(UiSystem& ui, const InputState& input) {
    const Vec2 position = input.pointer();
    const bool moved = !mouseKnown_ || position != lastMouse_;
    // Recorded in touch frames as well; otherwise the place where a finger left the pointer would
    // count as mouse movement once the fingers lift.
    lastMouse_ = position;
    mouseKnown_ = true;
    if (input.touchCount() > 0) {
        // Fingers move the pointer too; the mouse sleeps until it moves by itself.
        if (mouseAwake_) leave(mouse_, position);
        mouseAwake_ = false;
        return;
    }
    Edges edges;
    bool anyButton = false;
    for (int b = 0; b < InputState::mouseButtons; ++b) {
        const auto i = static_cast<std::size_t>(b);
        edges.down[i] = input.mouseDown(b);
        edges.held[i] = input.mouseHeld(b);
        edges.up[i] = input.mouseUp(b);
        anyButton = anyButton || edges.down[i] || edges.held[i] || edges.up[i];
    }
    if (!mouseAwake_ && !moved && !anyButton) return;
    mouseAwake_ = true;
    mouse_.fingerId = PointerEvent::mouse;
    update(ui, mouse_, position, edges);
}

// The reference points into touches_, so it must not be kept once another track is added or
// erased.
PointerRouter::Track& PointerRouter::touchTrack(int fingerId) {
    for (Track& t : touches_)
        if (t.fingerId == fingerId) return t;
    Track& t = touches_.emplace_back();
    t.fingerId = fingerId;
    return t;
}

void PointerRouter::routeTouches(UiSystem& ui, const InputState& input) {
    for (Track& t : touches_) t.seen = false;
    for (const Touch& touch : input.touches()) {
        Track& track = touchTrack(touch.fingerId);
        track.seen = true;
        const bool ended = touch.phase == TouchPhase::ended || touch.phase == TouchPhase::cancelled;
        Edges edges;
        edges.down[0] = !track.presses[0].down;  // also a finger that began and ended in one frame
        edges.held[0] = !ended;
        edges.up[0] = ended;
        edges.cancelled = touch.phase == TouchPhase::cancelled;
        update(ui, track, touch.position, edges);
        // The exit follows any release and click from update. Clearing seen drops the track below,
        // so the same finger id starts afresh next time.
        if (ended) {
            leave(track, touch.position);
            track.seen = false;
        }
    }
    // A finger that vanished from the input without an ended phase gets its exit here, but no
    // release.
    for (Track& t : touches_)
        if (!t.seen && t.hovered) leave(t, {0, 0});
    std::erase_if(touches_, [](const Track& t) { return !t.seen; });
}

void PointerRouter::leave(Track& track, Vec2 position) {
    PointerEvent event;
    event.position = position;
    event.fingerId = track.fingerId;
    SceneObject* was = track.hovered.get();
    track.hovered.reset();
    for (Press& p : track.presses) p = {};
    deliver(was, &Behaviour::onPointerExit, event);
}

void PointerRouter::update(UiSystem& ui, Track& track, Vec2 position, const Edges& edges) {
    const WidgetNode* node = ui.topmostNodeAt(position);
    SceneObject* handler = node ? handlerFor(*node) : nullptr;
    PointerEvent event;
    event.position = position;
    event.fingerId = track.fingerId;
    event.over = node ? node->object : ObjRef();

    // Hover is settled before the buttons, so a new finger enters before it presses, and a drag
    // off a widget sends exit before the drag.
    if (track.hovered.get() != handler) {
        SceneObject* was = track.hovered.get();
        track.hovered = ObjRef(handler);
        deliver(was, &Behaviour::onPointerExit, event);
        deliver(handler, &Behaviour::onPointerEnter, event);
    }
    for (std::size_t b = 0; b < track.presses.size(); ++b) {
        Press& press = track.presses[b];
        event.button = static_cast<int>(b);
        event.delta = {0, 0};
        if (edges.down[b]) {
            // A press over nothing is recorded too, with an empty handler: sliding onto a widget
            // afterwards sends it no drag, release or click from this press.
            press = {true, ObjRef(handler), position};
            event.pressed = press.handler;
            if (b == 0) ui.pressLanded(handler);
            deliver(handler, &Behaviour::onPointerPress, event);
        }
        if (!press.down) continue;
        event.pressed = press.handler;
        // The release frame counts as well, so a last movement arrives as a drag before the
        // release.
        if ((edges.held[b] || edges.up[b]) && position != press.lastDrag) {
            event.delta = position - press.lastDrag;
            press.lastDrag = position;
            deliver(press.handler.get(), &Behaviour::onPointerDrag, event);
            event.delta = {0, 0};
        }
        if (edges.up[b]) {
            SceneObject* pressed = press.handler.get();
            // Cleared before the hooks run, hence the local copy of the handler for release and
            // click.
            press = {};
            deliver(pressed, &Behaviour::onPointerRelease, event);
            if (!edges.cancelled && pressed && pressed == handler)
                deliver(pressed, &Behaviour::onPointerClick, event);
        }
    }
}
}  // namespace engine::ui
