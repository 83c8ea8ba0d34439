#pragma once
// A camera: perspective or orthographic, drawing into a rectangle of the screen or into a named
// texture (the minimap's camera draws into one that an interface image shows).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/render/camera_view.hpp"

namespace engine {
enum class CameraClear : std::uint8_t { color, depthOnly, nothing };

// The tag that makes a camera the main one.
inline constexpr const char* mainCameraTag = "MainCamera";

class Camera : public Component {
  public:
    static void describe(TypeBuilder<Camera>& t);

    // The first active, enabled camera on an object tagged "MainCamera", else the first one
    // marked `markedMain`; nullptr when there is none.
    static Camera* main();
    static Camera* main(Engine& engine);

    // Settings (scene data), read each frame.
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000;
    Vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the screen or texture
    float drawOrder = 0;        // lower draws first
    CameraClear clear = CameraClear::color;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    std::string targetTexture;  // empty: the screen
    Vec2 targetSize{512, 512};  // pixels of the target texture
    bool markedMain = false;
    std::vector<std::string> hiddenTags;  // objects with these tags are not drawn by this camera

    bool drawsToScreen() const { return targetTexture.empty(); }
    // Pixels of what it draws into: the engine's screen, or the target texture.
    Vec2 surfaceSize() const;
    PixelRect pixelRect() const;
    bool shows(const SceneObject& object) const;

    Lens lens() const;
    CameraView view() const;
    Mat4 viewMatrix() const { return view().viewMatrix(); }
    Mat4 projectionMatrix() const { return view().projectionMatrix(); }

    // Screen points are pixels from the bottom-left; z is the distance in front of the camera.
    Vec3 worldToScreenPoint(const Vec3& world) const { return view().worldToScreenPoint(world); }
    Vec3 screenToWorldPoint(const Vec3& screen) const { return view().screenToWorldPoint(screen); }
    Ray screenPointToRay(Vec2 screen) const { return view().screenPointToRay(screen); }
};

template <>
struct FieldCodec<CameraClear> {
    static constexpr bool hasRefs = false;
    static void load(const nlohmann::json& j, CameraClear& v, LoadContext& ctx);
};
}  // namespace engine
