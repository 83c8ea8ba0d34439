#pragma once
// The interface service: lays the widgets out, routes pointer events and typing, answers
// the pointer queries and keeps the draw list and the immediate-mode boxes of the frame.
//
// Frame: at the start of the events phase the widgets that may catch the pointer are laid out
// and the pointers routed, so a click's effects are seen by this frame's ticks; in the interface
// phase every widget is laid out and the draw list is built, before the behaviours' onInterface
// hooks record boxes. Queries of every widget made in between lay out every canvas first; the
// pointer queries lay out again only when widgets came, went, or were shown or hidden where
// one may catch the pointer (a battle shows and hides health bars, in canvases that never catch
// it, all through the frame).
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/boxes.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/layout_pass.hpp"
#include "engine/ui/pointer_router.hpp"
#include "engine/ui/text_align.hpp"
#include "engine/ui/view_info.hpp"

namespace engine {
class Engine;
class Registry;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Canvas;
class TextInput;

class UiSystem : public EngineSystem {
  public:
    explicit UiSystem(Engine& engine);
    // The interface of an engine (null when it was never installed).
    static UiSystem* find(Engine& engine);

    void runPhase(FramePhase phase, Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

    // Layout, also done by the frame.
    void layOut();
    const std::vector<WidgetNode>& widgets();

    // Pointer queries, against the latest layout.
    // Is the mouse pointer over a widget that catches the pointer?
    bool isPointerOverInterface();
    // Is this finger (a touch's finger id) over such a widget? False for a finger not down.
    bool isPointerOverInterface(int fingerId);
    bool isOverInterface(Vec2 screenPoint);
    // Every widget under a screen point that catches the pointer, front to back.
    void raycast(Vec2 screenPoint, std::vector<SceneObject*>& out);
    SceneObject* topmostAt(Vec2 screenPoint);
    const WidgetNode* topmostNodeAt(Vec2 screenPoint);
    // The canvas object a widget belongs to in the latest layout (null if none).
    SceneObject* canvasObjectOf(const SceneObject& widget);

    // Drawing
    std::span<const DrawItem> drawList() const { return drawList_.items(); }
    std::span<const BoxItem> boxes() const { return {boxes_.data(), boxCount_}; }
    void addBox(const Rect& topLeftPixels, const BoxStyle& style, std::string_view text);

    // The camera's view for world canvases; the owner of the camera sets it.
    using ViewSource = std::function<std::optional<ViewInfo>()>;
    void setViewSource(ViewSource source) { viewSource_ = std::move(source); }
    std::optional<ViewInfo> currentView() const;

    void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
    const TextMeasurer& textMeasurer() const { return *measurer_; }

    // Keyboard focus of input fields.
    TextInput* focusedInput() const;
    void focus(TextInput* input);
    void pressLanded(const SceneObject* handler);

    // Bookkeeping, called by widgets. `pointer`: the change may alter what catches the pointer.
    void markStale(bool pointer = true) {
        stale_ = true;
        pointerStale_ = pointerStale_ || pointer;
    }
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void canvasSwitched(Canvas& canvas, bool activeAndEnabled);

  private:
    void ensureLaidOut();
    void layOutForPointer();
    void ensurePointerLaidOut();
    void takeTyping();
    Engine& engine_;
    // The switched-on canvases in the order they joined: a battle has a world canvas on every
    // unit, each off until its health bar shows, and a layout visits only the ones that are on.
    std::vector<Canvas*> canvases_;
    std::uint64_t nextJoin_ = 1;
    LayoutPass layout_;
    bool stale_ = true;
    bool pointerStale_ = true;  // stale for the pointer queries
    PointerRouter router_;
    DrawList drawList_;
    std::vector<BoxItem> boxes_;
    std::size_t boxCount_ = 0;
    ViewSource viewSource_;
    std::shared_ptr<const TextMeasurer> measurer_;
    Ref<TextInput> focused_;
};

// Every interface component type, for the registry.
void registerUiTypes(Registry& registry);
// Adds the interface service to an engine (once) and returns it.
UiSystem& installUi(Engine& engine);
}  // namespace engine::ui
