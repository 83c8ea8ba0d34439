/*
 * Runs the real game scene in a hidden desktop window of a chosen size, so tests can drive it by
 * object name and measure what is drawn. Frames advance by a fixed step, and captures go through
 * the front end that renders them. Rectangles and pixel lookups share one convention, with y
 * counted up from the bottom of the picture. The free functions compare two captures, project a
 * castle's meshes to screen rectangles, and test how rectangles lie to each other.
 */
#include "tests/desktop/battle_window.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/composition/composition.hpp"
#include "platform/desktop/screenshot.hpp"

namespace desktop::testing {
BattleWindow::BattleWindow(ScreenSize size) : size_(size) {
    engine::testing::TestWorldOptions options;
    options.assetsDir = SANDKEEP_ASSETS;
    options.screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
    world_ = std::make_unique<engine::testing::TestWorld>(sandkeep::registerGameTypes, options);
    sandkeep::installServices(world_->engine(), size.touch);
    DesktopOptions window;
    window.width = size.width;
    window.height = size.height;
    window.hidden = true;
    window.touch = size.touch;
    frontEnd_ = std::make_unique<FrontEnd>(world_->engine(), window);
    // Stored before the scene loads, so whatever reads the level during loading already finds it.
    world_->engine().preferences().setString("CurrentLevel", "1");
    world_->engine().loadSceneNow("scene1");
    frames(2);
}

// The front end was built on the world's engine, so it must go first.
BattleWindow::~BattleWindow() {
    frontEnd_.reset();
    world_.reset();
}

engine::SceneObject& BattleWindow::find(const std::string& name) {
    engine::SceneObject* o = engine().objects().find(name);
    if (!o) throw std::runtime_error("no active object named '" + name + "' in the battle");
    return *o;
}

// Searches inactive objects as well, since find() throws for an object that is still hidden.
engine::SceneObject& BattleWindow::show(const std::string& name) {
    engine::SceneObject* o = engine().objects().findIncludingInactive(name);
    if (!o) throw std::runtime_error("no object named '" + name + "' in the battle");
    o->setActive(true);
    return *o;
}

void BattleWindow::frames(int n) {
    for (int i = 0; i < n; ++i) frontEnd_->frame(1.0f / 60);
}

// Calls the button's click directly instead of sending a pointer event, so a press says nothing
// about whether another control covers it.
void BattleWindow::press(const std::string& button) {
    find(button).get<engine::ui::Button>()->click();
    frames(2);
}

// Waits until the start panel is no longer found, for at most 240 frames (4 seconds of game time),
// and returns either way.
void BattleWindow::start() {
    press("Start button");
    for (int i = 0; i < 240 && engine().objects().find("Start panel"); ++i) frames();
}

// Rendering the capture advances the game by one frame. The result is a reference, so copy the
// first picture before taking a second to compare.
const Pixels& BattleWindow::capture() {
    frontEnd_->captureNextFrame();
    frames();
    return frontEnd_->lastCapture();
}

// Writes the last capture taken and renders nothing itself, so capture() has to come first.
void BattleWindow::save(const std::string& name) const {
    const auto dir = std::filesystem::temp_directory_path() / "sandkeep-desktop-tests";
    std::filesystem::create_directories(dir);
    writePng((dir / (name + "-" + size_.name() + ".png")).string(), frontEnd_->lastCapture());
}

engine::ui::Rect BattleWindow::rectOf(const std::string& name) {
    return find(name).get<engine::ui::LayoutRect>()->screenRect();
}

engine::ui::Rect BattleWindow::viewport() {
    const engine::PixelRect px = engine::Camera::main(engine())->pixelRect();
    return {{px.x, px.y}, {px.width, px.height}};
}

// Rows are read from the far end because y counts upwards: in a 1280x720 picture, y 718 is row 1,
// and x 5 there starts at byte (1280 + 5) * 4 = 5140. The point must lie inside the picture.
Rgb pixelAt(const Pixels& p, int x, int y) {
    const auto row = static_cast<std::size_t>(p.height - 1 - y);
    const std::size_t i = (row * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// The box starts inverted, so the first differing pixel sets all four sides. The search area is
// clamped to the first picture, so the second must be at least as large.
engine::ui::Rect changedBetween(const Pixels& a, const Pixels& b, const engine::ui::Rect& within, int threshold) {
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    const int fromY = std::max(0, static_cast<int>(within.min.y)), toY = std::min(a.height, static_cast<int>(within.max().y));
    const int fromX = std::max(0, static_cast<int>(within.min.x)), toX = std::min(a.width, static_cast<int>(within.max().x));
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x) {
            const Rgb p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            // The three channel differences are summed: with threshold 6, a change of 2 in each
            // channel is ignored and a sum of 7 counts.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= threshold) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    // No pixel moved x1 from -1, so nothing changed; callers look for a zero area.
    if (x1 < 0) return {};
    return {{static_cast<float>(x0), static_cast<float>(y0)},
            {static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)}};
}

namespace {
// Points are in the mesh's own space: every vertex where geometry is held, otherwise the eight
// corners of a primitive's bounds, or none if it is neither.
std::vector<engine::Vec3> meshCorners(engine::RenderSystem& render, const engine::MeshRenderer& r) {
    const engine::MeshId id = render.meshId(r.mesh().name);
    if (const engine::MeshGeometry* geometry = render.geometry(id)) return geometry->positions;
    std::vector<engine::Vec3> corners;
    if (const auto primitive = render.primitiveOf(id)) {
        const engine::MeshBounds box = engine::primitiveBounds(*primitive);
        // Each bit of c picks an axis's maximum: c = 5 gives max x, min y, max z.
        for (int c = 0; c < 8; ++c)
            corners.emplace_back((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                                 (c & 4) ? box.max.z : box.min.z);
    }
    return corners;
}

// Positive when o, a, b turn left, zero when they lie on one line.
float cross(engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex outline round the points, counter-clockwise (the monotone chain).
std::vector<engine::Vec2> convexHull(std::vector<engine::Vec2> points) {
    std::sort(points.begin(), points.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    std::vector<engine::Vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {  // lower chain
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // Starts at the last point but one, as the last already ends the lower chain; the limit keeps
    // this pass from popping that chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the repeat is dropped.
    hull.resize(k - 1);
    return hull;
}

// The part of a convex outline inside a rectangle, cut edge by edge.
std::vector<engine::Vec2> clipToRect(std::vector<engine::Vec2> polygon, const engine::ui::Rect& r) {
    const auto cut = [&](int axis, float limit, bool keepBelow) {
        std::vector<engine::Vec2> out;
        const auto in = [&](engine::Vec2 p) { return keepBelow ? p[axis] <= limit : p[axis] >= limit; };
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const engine::Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (in(a)) out.push_back(a);
            // Adds the crossing point where an edge passes the limit: from x -10 to 30 with limit
            // 0, the factor is 10 / 40 = 0.25, giving x 0. The ends lie on different sides, so the
            // divisor is not zero.
            if (in(a) != in(b)) out.push_back(a + (b - a) * ((limit - a[axis]) / (b[axis] - a[axis])));
        }
        polygon = std::move(out);
    };
    cut(0, r.min.x, false), cut(0, r.max().x, true), cut(1, r.min.y, false), cut(1, r.max().y, true);
    return polygon;
}
}  // namespace

std::vector<ScreenPiece> castleOnScreen(BattleWindow& battle, const std::string& tag) {
    engine::RenderSystem& render = engine::renderSystem(battle.engine());
    const engine::Camera& camera = *engine::Camera::main(battle.engine());
    const engine::ui::Rect view = battle.viewport();
    std::vector<ScreenPiece> out;
    for (engine::SceneObject* part : battle.engine().objects().findAllWithTag(tag)) {
        std::vector<engine::MeshRenderer*> renderers;
        part->getAllInChildren(renderers);
        for (const engine::MeshRenderer* r : renderers) {
            std::vector<engine::Vec2> points;
            bool behind = false;
            for (const engine::Vec3& local : meshCorners(render, *r)) {
                const engine::Vec3 at =
                    camera.worldToScreenPoint(engine::Vec3(r->object().worldMatrix() * engine::Vec4(local, 1)));
                // A point nearer than the near plane has no usable projection, so it is left out
                // and noted.
                if (at.z > camera.nearClip) points.emplace_back(at);
                else behind = true;
            }
            if (points.empty()) continue;
            // A mesh that reaches behind the near plane counts as filling the whole view, which
            // errs towards reporting too much; one with no point in front was skipped above.
            const std::vector<engine::Vec2> seen =
                behind ? std::vector<engine::Vec2>{view.min, view.max()} : clipToRect(convexHull(points), view);
            if (seen.empty()) continue;
            engine::Vec2 lo(seen.front()), hi(seen.front());
            for (const engine::Vec2 p : seen) lo = glm::min(lo, p), hi = glm::max(hi, p);
            if (hi.x > lo.x && hi.y > lo.y) out.push_back({part->name() + "/" + r->object().name(), {lo, hi - lo}});
        }
    }
    return out;
}

// Rectangles that merely touch do not overlap at slack 0, and a positive slack forgives an overlap
// up to that many pixels.
bool overlap(const engine::ui::Rect& a, const engine::ui::Rect& b, float slack) {
    return a.min.x + slack < b.max().x && b.min.x + slack < a.max().x && a.min.y + slack < b.max().y &&
           b.min.y + slack < a.max().y;
}

// Shared edges count as inside, and slack lets the inner rectangle stick out that far on each
// side.
bool inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer, float slack) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max().x <= outer.max().x + slack && inner.max().y <= outer.max().y + slack;
}
}  // namespace desktop::testing
