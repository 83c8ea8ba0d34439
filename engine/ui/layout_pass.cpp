/*
 * Turns the active canvases into a flat list of widget nodes in draw order. run() filters and
 * sorts the canvases, and layOutCanvas() settles each one's rectangle and transform before
 * visitChildren() goes down its widgets, parent first. For each widget placeInParent() fixes the
 * local rectangle and position, which addNode() then needs to project it to the screen and append
 * its node. canvas_ is the canvas being laid out and is null between runs. Full layouts also
 * record the memory they read in reads_, for the next one to ask for early.
 */
#include "engine/ui/layout_pass.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/screen_plane.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_input.hpp"

namespace engine::ui {
namespace {
// World canvases first (they are drawn into the scene), then by sort order, then by age.
bool drawnBefore(const Canvas* a, const Canvas* b) {
    // LayoutReads compares canvases by the same key; if the two orders differed, its one-way walk
    // would pass canvases by and lose their hints.
    const bool aWorld = a->space == CanvasSpace::world, bWorld = b->space == CanvasSpace::world;
    if (aWorld != bWorld) return aWorld;
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->joinOrder() < b->joinOrder();
}

template <class T>
bool on(const T* part) {
    return part && part->isActiveAndEnabled();
}

// Whether a widget catches the pointer: a label or image marked as a target, or a control.
bool catchesPointer(const WidgetParts& p) {
    return (on(p.label) && p.label->raycastTarget) || (on(p.image) && p.image->raycastTarget) ||
           on(p.button) || on(p.slider) || on(p.dropdown) || on(p.input);
}

Rect centredOnPivot(Vec2 size, Vec2 pivot) {
    // The pivot is the origin: a 100 by 22 size with pivot 0.5, 0.5 starts at -50, -11.
    return {-pivot * size, size};
}

// How many canvases ahead of its layout a canvas's memory is asked for: a health bar's layout
// takes about as long as the memory takes to answer.
constexpr std::size_t canvasesAhead = 2;
}  // namespace

// Both rectangles are relative to their own object's pivot. A parent starting at -50, -11 with
// size 100 by 22, anchors 0,0 to 1,1, a centred pivot and size -6, -6 give span 100 by 22,
// reference 0, 0 and a local rectangle of 94 by 16.
void placeInParent(SceneObject& object, LayoutRect& r, const Rect& parent) {
    const Vec2 low = parent.min + r.anchorMin * parent.size;
    const Vec2 high = parent.min + r.anchorMax * parent.size;
    const Vec2 span = high - low;
    const Vec2 reference = low + span * r.pivot;
    const Vec3 local = object.localPosition();
    // Code moved the object since the last layout: its new place becomes the offset.
    if (r.tracking_ && (local.x != r.lastPlaced_.x || local.y != r.lastPlaced_.y))
        r.offset = Vec2(local) - reference;
    const Vec2 wanted = reference + r.offset;
    if (local.x != wanted.x || local.y != wanted.y) object.setLocalPosition(Vec3(wanted, local.z));
    // Remembered as the layout's own placement, so that a changed anchor or parent size is not
    // taken for a move by code next time.
    r.lastPlaced_ = wanted;
    r.tracking_ = true;
    r.parentSize_ = parent.size;
    r.local_ = centredOnPivot(span + r.size, r.pivot);
}

void LayoutPass::run(const std::vector<Canvas*>& canvases, Vec2 screenSize,
                     const std::optional<ViewInfo>& view, bool pointerOnly) {
    nodes_.clear();
    targets_.clear();
    order_.clear();
    screenSize_ = screenSize;
    view_ = view;
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && (c->receivesPointer || !pointerOnly)) order_.push_back(c);
    // Insertion sort: few canvases, stable, and no allocation.
    for (std::size_t i = 1; i < order_.size(); ++i)
        for (std::size_t j = i; j > 0 && drawnBefore(order_[j], order_[j - 1]); --j)
            std::swap(order_[j], order_[j - 1]);
    recording_ = !pointerOnly;
    // A pointer layout leaves reads_ alone, so the record of the last full layout survives for the
    // next full one.
    if (!recording_) {
        for (Canvas* c : order_) layOutCanvas(*c);
        canvas_ = nullptr;
        return;
    }
    reads_.rewind();
    // The first two have no earlier canvas to ask on their behalf. With five canvases, 0 and 1 are
    // asked for here and the loop asks for 2, 3 and 4, in draw order as fetch() needs.
    for (std::size_t i = 0; i < canvasesAhead && i < order_.size(); ++i)
        reads_.fetch(*order_[i], LayoutReads::placeOf(*order_[i]));
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (const std::size_t ahead = i + canvasesAhead; ahead < order_.size())
            reads_.fetch(*order_[ahead], LayoutReads::placeOf(*order_[ahead]));
        reads_.startCanvas(*order_[i], LayoutReads::placeOf(*order_[i]));
        layOutCanvas(*order_[i]);
    }
    reads_.finish();
    recording_ = false;
    canvas_ = nullptr;
}

void LayoutPass::noteObject(const SceneObject& object) {
    if (!recording_) return;
    reads_.note(&object, sizeof(SceneObject));
    const auto& components = object.components();
    reads_.note(components.data(), components.size() * sizeof(components[0]));
}

void LayoutPass::layOutCanvas(Canvas& canvas) {
    canvas_ = &canvas;
    SceneObject& o = canvas.object();
    note(&canvas);
    noteObject(o);
    if (const SceneObject* parent = o.parent(); parent && recording_)
        reads_.note(parent, sizeof(SceneObject));
    LayoutRect* rect = o.get<LayoutRect>();
    note(rect);
    const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
    Rect local;
    if (canvas.space == CanvasSpace::screen) {
        float s = canvas.scaleWithScreen
                      ? Canvas::scaleFor(screenSize_, canvas.referenceResolution, canvas.matchWidthOrHeight)
                      : 1.0f;
        // Written this way round it also catches NaN, so the division below is by a positive
        // scale.
        if (!(s > 0)) s = 1;
        canvas.pixelsPerUnit_ = {s, s};
        local = centredOnPivot(screenSize_ / s, pivot);
        // The canvas's world is the screen: one world unit per pixel, its pivot at its place. A
        // canvas inside another one (a menu's own layer) must not take on the outer one's scale.
        Vec3 scale{s, s, 1};
        if (const SceneObject* parent = o.parent()) {
            const Vec3 outer = parent->lossyScale();
            if (outer.x > 0 && outer.y > 0) scale = {s / outer.x, s / outer.y, 1};
        }
        const Vec3 place{pivot * screenSize_, 0};
        if (o.localScale() != scale) o.setLocalScale(scale);
        if (o.rotation() != Quat(1, 0, 0, 0)) o.setRotation(Quat(1, 0, 0, 0));
        if (o.position() != place) o.setPosition(place);
    } else {
        local = centredOnPivot(rect ? rect->size : Vec2(0), pivot);
        // Turned here, after everything of the frame has moved (a unit turns as it walks).
        if (canvas.facesCamera && view_ && o.rotation() != view_->rotation) o.setRotation(view_->rotation);
    }
    Inherited inherited;
    // A canvas without a rectangle gets no node of its own, but its children are still laid out,
    // on a world canvas against a zero-sized rectangle.
    if (rect) {
        rect->local_ = local;
        rect->parentSize_ = local.size;
        addNode(o, *rect, inherited);
        if (canvas.space == CanvasSpace::world) {
            // Read before the children add their nodes, while back() is still the canvas's own. A
            // canvas 100 units wide seen 50 pixels wide has 0.5 pixels per unit.
            const Rect& seen = nodes_.back().screen;
            if (local.size.x > 0 && local.size.y > 0 && nodes_.back().visible)
                canvas.pixelsPerUnit_ = seen.size / local.size;
        }
    }
    visitChildren(o, local, inherited);
}

void LayoutPass::visitChildren(const SceneObject& parent, const Rect& parentLocal,
                               const Inherited& inherited) {
    const auto& children = parent.children();
    if (recording_) reads_.note(children.data(), children.size() * sizeof(children[0]));
    for (SceneObject* child : children) {
        noteObject(*child);
        if (!child->activeInHierarchy()) continue;
        LayoutRect* rect = child->get<LayoutRect>();
        note(rect);
        // Skipping ends the whole branch: nothing below such a child is laid out from here.
        if (!rect || rect->parts().canvas) continue;  // not a widget, or a layer of its own
        placeInParent(*child, *rect, parentLocal);
        // A copy, so that a group on one child does not dim or block its siblings.
        Inherited mine = inherited;
        addNode(*child, *rect, mine);
        visitChildren(*child, rect->local_, mine);
    }
}

void LayoutPass::addNode(SceneObject& object, LayoutRect& rect, Inherited& inherited) {
    const WidgetParts& p = rect.parts();
    if (recording_) {
        note(p.label);
        note(p.image);
        note(p.outline);
        note(p.group);
        note(p.button);
        note(p.slider);
        note(p.dropdown);
        note(p.input);
    }
    if (on(p.group)) {
        // Opacities multiply down the tree: 0.5 above and 0.8 here give 0.4.
        inherited.alpha *= std::clamp(p.group->alpha, 0.0f, 1.0f);
        inherited.interactable = inherited.interactable && p.group->interactable;
        inherited.blocks = inherited.blocks && p.group->blocksPointer;
    }
    WidgetNode n;
    n.object = ObjRef(object);
    n.rect = &rect;
    n.canvas = canvas_;
    n.alpha = inherited.alpha;
    n.interactable = inherited.interactable;
    n.visible = project(object, rect.local_, n.screen, n.depth);
    n.target = n.visible && inherited.blocks && canvas_->receivesPointer && catchesPointer(p);
    rect.screen_ = n.screen;
    rect.onScreen_ = n.visible;
    rect.canvas_ = canvas_;
    if (n.target) targets_.push_back(static_cast<std::uint32_t>(nodes_.size()));
    nodes_.push_back(n);
    // Runs before visitChildren() goes below this widget, so changes to parts down there are
    // picked up in the same layout.
    if (on(p.slider)) p.slider->placeParts();
}

// Bounds the four transformed corners, so a turned widget gets the upright box around it, and
// averages their depths. One corner that cannot be projected makes the whole widget invisible and
// leaves `screen` as it was.
bool LayoutPass::project(const SceneObject& object, const Rect& local, Rect& screen, float& depth) const {
    const Mat4& m = object.worldMatrix();
    const Vec2 corners[4] = {
        local.min, {local.max().x, local.min.y}, {local.min.x, local.max().y}, local.max()};
    const bool world = canvas_->space == CanvasSpace::world;
    if (world && !view_) return false;
    Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    depth = 0;
    for (const Vec2& c : corners) {
        const Vec3 p{m * Vec4(c, 0, 1)};
        Vec2 pixels{p};
        float d = 0;
        if (world && !worldToScreen(p, *view_, pixels, d)) return false;
        low = glm::min(low, pixels);
        high = glm::max(high, pixels);
        depth += d * 0.25f;
    }
    screen = {low, high - low};
    return true;
}
}  // namespace engine::ui
