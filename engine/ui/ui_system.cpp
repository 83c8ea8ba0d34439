/*
 * Keeps one shared layout current for pointer routing, queries and drawing. Two flags track its
 * age: stale_ for queries of every widget, pointerStale_ for the pointer queries, and a query lays
 * out again only when its own flag is set. Full and pointer-only passes write the same layout_, so
 * node pointers taken from it last only until the next pass. Switched-on canvases are held in
 * canvases_, sorted by join order, and every pass starts from that list.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_input.hpp"

namespace engine::ui {
UiSystem::UiSystem(Engine& engine) : engine_(engine), measurer_(std::make_shared<FixedAdvanceMeasurer>()) {}

UiSystem* UiSystem::find(Engine& engine) {
    return engine.system<UiSystem>();
}

// Routing comes before typing, so a focus change made while routing decides which field gets this
// frame's input.
void UiSystem::runPhase(FramePhase phase, Engine& engine) {
    if (phase == FramePhase::events) {
        layOutForPointer();
        router_.route(*this, engine.input());
        takeTyping();
    } else if (phase == FramePhase::interface) {
        // Resetting the count drops last frame's boxes but keeps their storage for addBox to
        // reuse.
        boxCount_ = 0;
        layOut();
        const TextInput* input = focusedInput();
        drawList_.build(layout_.nodes(), input ? input->textLabel.get() : nullptr,
                        input ? input->caret() : -1);
    }
}

void UiSystem::sceneUnloading(Engine&) {
    // These members can refer to objects of the scene that is going. canvases_ is left alone,
    // since canvases leave it through canvasSwitched. Marking stale at the end makes the next
    // query rebuild instead of reading the emptied layout.
    router_.reset();
    focused_.reset();
    layout_.clear();
    drawList_.clear();
    boxCount_ = 0;
    markStale();
}

void UiSystem::layOut() {
    // A full pass serves the pointer queries too, so both flags go down. They are cleared before
    // the run, so a change reported during it still counts.
    stale_ = pointerStale_ = false;
    layout_.run(canvases_, engine_.screenSize(), currentView());
}

void UiSystem::ensureLaidOut() {
    if (stale_) layOut();
}

// The canvases that never catch the pointer (a battle's health bars) wait for the interface
// phase, or for a query of every widget, which finds the layout stale.
void UiSystem::layOutForPointer() {
    stale_ = true;
    pointerStale_ = false;
    layout_.run(canvases_, engine_.screenSize(), currentView(), true);
}

void UiSystem::ensurePointerLaidOut() {
    if (pointerStale_) layOutForPointer();
}

const std::vector<WidgetNode>& UiSystem::widgets() {
    ensureLaidOut();
    return layout_.nodes();
}

namespace {
// The layout may be older than the objects, so a widget destroyed or hidden since the last pass is
// rejected here.
bool catches(const WidgetNode& n, Vec2 point) {
    if (!n.target || !n.screen.contains(point)) return false;
    const SceneObject* o = n.object.get();
    return o && o->activeInHierarchy();
}
}  // namespace

const WidgetNode* UiSystem::topmostNodeAt(Vec2 point) {
    ensurePointerLaidOut();
    // targets() holds indices into nodes() from back to front, so the reverse walk meets the
    // topmost widget first.
    const auto& nodes = layout_.nodes();
    const auto& targets = layout_.targets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (catches(nodes[*it], point)) return &nodes[*it];
    return nullptr;
}

SceneObject* UiSystem::topmostAt(Vec2 point) {
    const WidgetNode* n = topmostNodeAt(point);
    return n ? n->object.get() : nullptr;
}

// Hits are appended; whatever the caller already had in `out` stays.
void UiSystem::raycast(Vec2 point, std::vector<SceneObject*>& out) {
    ensurePointerLaidOut();
    const auto& nodes = layout_.nodes();
    const auto& targets = layout_.targets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (catches(nodes[*it], point)) out.push_back(nodes[*it].object.get());
}

bool UiSystem::isOverInterface(Vec2 point) {
    return topmostNodeAt(point) != nullptr;
}

bool UiSystem::isPointerOverInterface() {
    return isOverInterface(engine_.input().pointer());
}

bool UiSystem::isPointerOverInterface(int fingerId) {
    for (const Touch& t : engine_.input().touches())
        if (t.fingerId == fingerId) return isOverInterface(t.position);
    return false;
}

SceneObject* UiSystem::canvasObjectOf(const SceneObject& widget) {
    for (const WidgetNode& n : widgets())
        if (n.object == &widget) return &n.canvas->object();
    return nullptr;
}

void UiSystem::addBox(const Rect& topLeftPixels, const BoxStyle& style, std::string_view text) {
    // The vector grows only when all its items are in use: with 3 stored and boxCount_ at 1, this
    // call overwrites boxes_[1] and the count becomes 2.
    if (boxCount_ == boxes_.size()) boxes_.emplace_back();
    BoxItem& item = boxes_[boxCount_++];
    item.rect = topLeftPixels;
    item.style = style;
    item.text.assign(text);
}

std::optional<ViewInfo> UiSystem::currentView() const {
    return viewSource_ ? viewSource_() : std::nullopt;
}

void UiSystem::setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    // Null brings back the default measurer, so textMeasurer() has an object to dereference.
    measurer_ = measurer ? std::move(measurer) : std::make_shared<FixedAdvanceMeasurer>();
}

TextInput* UiSystem::focusedInput() const {
    return focused_.get();
}

void UiSystem::focus(TextInput* input) {
    focused_ = Ref<TextInput>(input);
}

// A press handled by the field's own object keeps the focus; another handler, or null, drops it.
void UiSystem::pressLanded(const SceneObject* handler) {
    const TextInput* input = focused_.get();
    if (input && &input->object() != handler) focused_.reset();
}

void UiSystem::takeTyping() {
    TextInput* input = focused_.get();
    if (!input) return;
    // The focus is dropped, not paused: enabling the field again does not resume typing.
    if (!input->isActiveAndEnabled()) return focused_.reset();
    input->takeTyping(engine_.input());
}

void UiSystem::addCanvas(Canvas& canvas) {
    // The number must be set before canvasSwitched, which searches by it and does not list a
    // canvas numbered 0. Numbers start at 1.
    canvas.joinOrder_ = nextJoin_++;
    if (canvas.isActiveAndEnabled()) canvasSwitched(canvas, true);
    markStale(mayCatchPointer(canvas.object()));
}

void UiSystem::removeCanvas(Canvas& canvas) {
    canvasSwitched(canvas, false);
}

void UiSystem::canvasSwitched(Canvas& canvas, bool activeAndEnabled) {
    const auto byJoin = [](const Canvas* a, const Canvas* b) { return a->joinOrder() < b->joinOrder(); };
    // With canvases 1 and 3 listed, switching on 2 finds the place of 3 and inserts before it.
    // Repeating a switch changes nothing in the list.
    const auto at = std::lower_bound(canvases_.begin(), canvases_.end(), &canvas, byJoin);
    const bool listed = at != canvases_.end() && *at == &canvas;
    if (activeAndEnabled && !listed && canvas.joinOrder() != 0) canvases_.insert(at, &canvas);
    if (!activeAndEnabled && listed) canvases_.erase(at);
    markStale(mayCatchPointer(canvas.object()));
}
}  // namespace engine::ui
