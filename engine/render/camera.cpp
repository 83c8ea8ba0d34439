/*
 * Turns a camera's scene settings and its object's pose into the values that drawing and picking
 * work from. These meet in view(), which takes a snapshot of position, rotation, lens and pixel
 * rectangle; the header's matrices and point conversions build a new snapshot per call, so a
 * changed setting counts from the next call. The main camera is likewise searched for anew and not
 * cached.
 */
#include "engine/render/camera.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/render/named_enum.hpp"

namespace engine {
namespace {
constexpr EnumName<CameraClear> clearNames[] = {
    {CameraClear::color, "color"}, {CameraClear::depthOnly, "depthOnly"}, {CameraClear::nothing, "nothing"}};
}

void FieldCodec<CameraClear>::load(const nlohmann::json& j, CameraClear& v, LoadContext& ctx) {
    loadNamedEnum<CameraClear>(j, v, ctx, clearNames);
}

void Camera::describe(TypeBuilder<Camera>& t) {
    // The key "main" fills markedMain: a data member cannot share its name with the static main()
    // functions.
    t.field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("viewport", &Camera::viewport)
        .field("drawOrder", &Camera::drawOrder)
        .field("clear", &Camera::clear)
        .field("clearColor", &Camera::clearColor)
        .field("targetTexture", &Camera::targetTexture)
        .field("targetSize", &Camera::targetSize)
        .field("main", &Camera::markedMain)
        .field("hiddenTags", &Camera::hiddenTags);
}

Camera* Camera::main() {
    return main(Engine::current());
}

// Two passes, so that a tagged camera wins over a marked one wherever either stands in the scene.
// A tagged object whose camera is absent, disabled or inactive does not end the search.
Camera* Camera::main(Engine& engine) {
    for (SceneObject* o : engine.objects().findAllWithTag(mainCameraTag))
        if (Camera* c = o->get<Camera>(); c && c->isActiveAndEnabled()) return c;
    for (Component* c : engine.objects().findAllOfType(typeId<Camera>())) {
        auto* camera = static_cast<Camera*>(c);
        if (camera->markedMain && camera->isActiveAndEnabled()) return camera;
    }
    return nullptr;
}

Vec2 Camera::surfaceSize() const {
    return drawsToScreen() ? engine().screenSize() : targetSize;
}

PixelRect Camera::pixelRect() const {
    const Vec2 size = surfaceSize();
    // Fractions outside 0..1 are cut to the surface, as a GL viewport would draw them.
    const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
    // The far edge is cut, not the size: x = -0.25 with width 0.5 runs from 0 to 0.25, a quarter
    // of the surface. A viewport wholly outside ends up with no area.
    const float x1 = std::clamp(viewport.x + viewport.z, 0.0f, 1.0f);
    const float y1 = std::clamp(viewport.y + viewport.w, 0.0f, 1.0f);
    return {x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

bool Camera::shows(const SceneObject& object) const {
    return std::find(hiddenTags.begin(), hiddenTags.end(), object.tag()) == hiddenTags.end();
}

Lens Camera::lens() const {
    return {.orthographic = orthographic,
            .fieldOfView = fieldOfView,
            .orthographicSize = orthographicSize,
            .nearClip = nearClip,
            .farClip = farClip};
}

CameraView Camera::view() const {
    const SceneObject& o = object();
    return {.position = o.position(), .rotation = o.rotation(), .lens = lens(), .pixels = pixelRect()};
}
}  // namespace engine
