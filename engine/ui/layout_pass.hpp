#pragma once
// One layout of every active canvas: places each widget in its parent's rectangle, writes the
// objects' transforms, finds the widgets' screen rectangles, and lists them in draw order.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/ui/layout_reads.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/view_info.hpp"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class Canvas;
class LayoutRect;

struct WidgetNode {
    ObjRef object;
    LayoutRect* rect = nullptr;  // valid until the next change of widgets
    const Canvas* canvas = nullptr;
    Rect screen;      // pixels from the bottom-left
    float alpha = 1;  // product of the group opacities above
    float depth = 0;
    bool visible = false;      // on the screen side of the camera
    bool interactable = true;  // the groups above allow interaction
    bool target = false;       // catches the pointer
};

class LayoutPass {
  public:
    // `pointerOnly`: only the canvases whose widgets may catch the pointer.
    void run(const std::vector<Canvas*>& canvases, Vec2 screenSize, const std::optional<ViewInfo>& view,
             bool pointerOnly = false);
    const std::vector<WidgetNode>& nodes() const { return nodes_; }
    // The places in nodes() of the widgets that catch the pointer, in draw order: the pointer's
    // queries look at these alone, not at every health bar of a battle.
    const std::vector<std::uint32_t>& targets() const { return targets_; }
    void clear() {
        nodes_.clear();
        targets_.clear();
        reads_.clear();
    }

  private:
    struct Inherited {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
    };
    void layOutCanvas(Canvas& canvas);
    void visitChildren(const SceneObject& parent, const Rect& parentLocal, const Inherited& inherited);
    void addNode(SceneObject& object, LayoutRect& rect, Inherited& inherited);
    bool project(const SceneObject& object, const Rect& local, Rect& screen, float& depth) const;
    void noteObject(const SceneObject& object);
    template <class T>
    void note(const T* part) {
        if (recording_ && part) reads_.note(part, sizeof(T));
    }

    std::vector<Canvas*> order_;
    std::vector<WidgetNode> nodes_;
    std::vector<std::uint32_t> targets_;
    Vec2 screenSize_{0, 0};
    std::optional<ViewInfo> view_;
    Canvas* canvas_ = nullptr;
    // What the full layouts read, asked for ahead in the next one (the pointer's layouts, of a
    // few canvases, neither ask nor record).
    LayoutReads reads_;
    bool recording_ = false;
};

// Where the widget `object` sits: its rectangle and the object's local position.
void placeInParent(SceneObject& object, LayoutRect& rect, const Rect& parentLocal);
}  // namespace engine::ui
