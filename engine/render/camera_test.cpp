/*
 * Tests the camera's conversions between world, screen and rays against their own inverses,
 * against the matrices GL would use and against pixel values worked out by hand. Further tests
 * cover viewports, texture targets, the choice of the main camera, hidden tags and triangle
 * winding. The fixture gives each test its own world, and makeCamera puts a camera with default
 * settings on a new object there. Tests that set no screen size count on 1280 by 720, and those
 * that set no pose count on a camera at the origin looking along +Z.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/primitive_mesh.hpp"
#include "engine/render/render_types.hpp"
#include "engine/testing/test_world.hpp"

namespace engine {
namespace {
using testing::TestWorld;

// Distance of a point from the line of a ray, and how far along the ray its foot lies.
float offRay(const Ray& ray, const Vec3& p, float* along = nullptr) {
    // The projection is a length in world units only because the direction is a unit vector; the
    // round trip test checks that before it calls this.
    const float t = glm::dot(p - ray.origin, ray.direction);
    if (along) *along = t;
    return glm::length(ray.at(t) - p);
}

// Where GL puts a world point: clip space through the camera's matrices, then the viewport.
Vec3 throughGl(const Camera& camera, const Vec3& world) {
    const Vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * Vec4(world, 1);
    // The divide by w gives the perspective shrink; with an orthographic matrix w is 1 and changes
    // nothing.
    const Vec3 ndc = Vec3(clip) / clip.w;
    const PixelRect r = camera.pixelRect();
    // x and y go from -1..1 to the camera's rectangle. z stays GL depth, unlike
    // worldToScreenPoint, whose z is a distance.
    return {r.x + (ndc.x + 1) * 0.5f * r.width, r.y + (ndc.y + 1) * 0.5f * r.height, ndc.z};
}

class CameraTest : public ::testing::Test {
  protected:
    Camera& makeCamera(const std::string& name = "Camera") {
        SceneObject& o = world.objects().create(name);
        return o.add<Camera>();
    }

    TestWorld world{registerRenderTypes};
};

struct RoundTripCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    bool orthographic;
    Vec2 screen;
    Vec4 viewport;
};
// GoogleTest finds this by argument-dependent lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.label;
}

// Wide and tall surfaces catch a swapped aspect. The corner viewports add an offset, and the last
// one a new aspect too: 0.3 by 0.4 of 720x1280 is 216x512 pixels, about 0.42 against the surface's
// 0.56.
const RoundTripCase roundTripCases[] = {
    {"perspective_wide", false, {1280, 720}, {0, 0, 1, 1}},
    {"perspective_portrait", false, {720, 1280}, {0, 0, 1, 1}},
    {"perspective_corner_viewport", false, {1280, 720}, {0.5f, 0.25f, 0.5f, 0.5f}},
    {"orthographic_wide", true, {1280, 720}, {0, 0, 1, 1}},
    {"orthographic_portrait", true, {720, 1280}, {0, 0, 1, 1}},
    {"orthographic_corner_viewport", true, {720, 1280}, {0.1f, 0.6f, 0.3f, 0.4f}},
};

class WorldScreenRay : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(WorldScreenRay, RoundTripFindsThePointAgain) {
    const RoundTripCase& c = GetParam();
    world.engine().setScreenSize(c.screen);
    Camera& camera = makeCamera();
    camera.orthographic = c.orthographic;
    camera.orthographicSize = 12;
    camera.viewport = c.viewport;
    camera.object().setPosition({3, 25, -30});
    camera.object().setEulerAngles({35, 20, 0});
    const Vec3 forward = camera.object().forward();

    // The last point is 0.5 from the camera along world Z, but the camera is turned by 35 and 20
    // degrees, so its depth is 0.5 * cos 35 * cos 20, about 0.385. That still clears the default
    // near plane at 0.3.
    const Vec3 points[] = {
        {0, 0, 0}, {8, 2, 10}, {-6, 0, -4}, {3, 25, -30 + 0.5f} /* just past the near plane */};
    for (const Vec3& p : points) {
        SCOPED_TRACE(::testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
        const Vec3 screen = camera.worldToScreenPoint(p);
        // Depth is measured along the forward axis, not as the straight distance to the point.
        EXPECT_NEAR(screen.z, glm::dot(p - camera.object().position(), forward), 1e-3f) << "depth is kept";

        const Ray ray = camera.screenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        float along = 0;
        EXPECT_LT(offRay(ray, p, &along), 2e-3f);
        // The ray starts on the near plane, so this holds only for points at or beyond that plane,
        // as these are.
        EXPECT_GE(along, 0.0f) << "the point lies ahead along the ray";

        const Vec3 back = camera.screenToWorldPoint(screen);
        EXPECT_LT(glm::length(back - p), 2e-3f);

        const Vec3 gl = throughGl(camera, p);
        EXPECT_NEAR(gl.x, screen.x, 0.02f) << "the GL matrices put it on the same pixel";
        EXPECT_NEAR(gl.y, screen.y, 0.02f);
        // The points lie between the near and far planes, so their GL depth must stay within the
        // clip range.
        EXPECT_GE(gl.z, -1.0f);
        EXPECT_LE(gl.z, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, WorldScreenRay, ::testing::ValuesIn(roundTripCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera& camera = makeCamera();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    // Half the height times the aspect: 5 * 1280 / 720 is about 8.89 units to the right edge.
    const float halfWidth = 5.0f * 1280 / 720;

    EXPECT_NEAR(camera.worldToScreenPoint({0, 5, 10}).y, 720, 1e-3f);
    EXPECT_NEAR(camera.worldToScreenPoint({0, -5, 10}).y, 0, 1e-3f);
    EXPECT_NEAR(camera.worldToScreenPoint({halfWidth, 0, 10}).x, 1280, 1e-2f);
    // Depth does not shrink anything.
    EXPECT_NEAR(camera.worldToScreenPoint({0, 5, 400}).y, 720, 1e-3f);

    const Ray top = camera.screenPointToRay({640, 720});
    EXPECT_NEAR(top.origin.y, 5, 1e-4f);
    EXPECT_NEAR(top.direction.z, 1, 1e-6f) << "orthographic rays run parallel to the view";

    camera.orthographicSize = 10;  // the minimap zoom slider's job
    // With a half height of 10, y = 5 is halfway from centre to top: 360 + 0.5 * 360 = 540.
    EXPECT_NEAR(camera.worldToScreenPoint({0, 5, 10}).y, 540, 1e-3f);
}

TEST_F(CameraTest, PerspectiveFieldOfViewSpansTheScreenHeight) {
    Camera& camera = makeCamera();
    camera.fieldOfView = 60;
    const float d = 20;
    const Vec3 ahead = camera.worldToScreenPoint({0, 0, d});
    EXPECT_NEAR(ahead.x, 640, 1e-3f);
    EXPECT_NEAR(ahead.y, 360, 1e-3f);
    // Half of the 60 degree field is 30 degrees, so at depth 20 the top edge lies 20 * tan 30,
    // about 11.55 units, above the centre.
    EXPECT_NEAR(camera.worldToScreenPoint({0, d * std::tan(glm::radians(30.0f)), d}).y, 720, 1e-2f);

    const Vec3 behind = camera.worldToScreenPoint({1, 1, -d});
    EXPECT_LT(behind.z, 0) << "a point behind the camera has negative depth";
}

TEST_F(CameraTest, GlDepthRunsFromMinusOneAtNearToOneAtFar) {
    for (bool ortho : {false, true}) {
        Camera& camera = makeCamera(ortho ? "ortho" : "persp");
        camera.orthographic = ortho;
        camera.nearClip = 0.5f;
        camera.farClip = 200;
        // The camera sits at the origin facing +Z, so a point's z is its depth and these two
        // points lie exactly on the clip planes.
        EXPECT_NEAR(throughGl(camera, {0, 0, 0.5f}).z, -1, 1e-4f);
        EXPECT_NEAR(throughGl(camera, {0, 0, 200}).z, 1, 1e-4f);
    }
}

TEST_F(CameraTest, ViewportRectanglesPlaceTheViewInPixels) {
    struct Case {
        Vec4 viewport;
        PixelRect pixels;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 1280, 720}},
        {{0.5f, 0, 0.5f, 0.5f}, {640, 0, 640, 360}},
        {{0.75f, 0.75f, 0.5f, 0.5f}, {960, 540, 320, 180}},  // cut at the screen's edge
    };
    for (const Case& c : cases) {
        Camera& camera = makeCamera();
        camera.viewport = c.viewport;
        // Exact comparison works because the fractions are sums of powers of two, which floats
        // hold without rounding.
        EXPECT_EQ(camera.pixelRect(), c.pixels);
        // The view's centre lands on the rectangle's centre, and its ray runs straight ahead.
        const Vec3 centre = camera.worldToScreenPoint({0, 0, 10});
        EXPECT_NEAR(centre.x, c.pixels.x + c.pixels.width / 2, 1e-3f);
        EXPECT_NEAR(centre.y, c.pixels.y + c.pixels.height / 2, 1e-3f);
        EXPECT_NEAR(camera.screenPointToRay({centre.x, centre.y}).direction.z, 1, 1e-5f);
    }
}

TEST_F(CameraTest, TextureCamerasMeasureInTheTexturesPixels) {
    Camera& minimap = makeCamera("Minimap camera");
    minimap.targetTexture = "minimap";
    minimap.targetSize = {256, 256};
    minimap.orthographic = true;
    // The screen differs from the texture in size and shape, so measuring by the wrong one would
    // fail the checks below.
    world.engine().setScreenSize({1920, 1080});
    EXPECT_FALSE(minimap.drawsToScreen());
    EXPECT_EQ(minimap.pixelRect(), (PixelRect{0, 0, 256, 256}));
    EXPECT_NEAR(minimap.worldToScreenPoint({0, 5, 10}).y, 256, 1e-3f) << "square texture: size 5 fills it";
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneThenTheMarkedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& marked = makeCamera("marked");
    EXPECT_EQ(Camera::main(), nullptr) << "an unmarked, untagged camera is not the main one";
    marked.markedMain = true;
    EXPECT_EQ(Camera::main(), &marked);

    // The tagged camera is made after the marked one, so it wins by its tag and not by its age.
    Camera& tagged = makeCamera("tagged");
    tagged.object().setTag(mainCameraTag);
    EXPECT_EQ(Camera::main(), &tagged);

    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(), &marked) << "a disabled camera is skipped";
    // Enabled again first, so that the inactive object alone is the reason for the next skip.
    tagged.setEnabled(true);
    tagged.object().setActive(false);
    EXPECT_EQ(Camera::main(), &marked) << "an inactive camera is skipped";
}

TEST_F(CameraTest, HiddenTagsKeepObjectsOutOfOneCamera) {
    Camera& camera = makeCamera();
    camera.hiddenTags = {"Minimap only"};
    SceneObject& icon = world.objects().create("icon");
    icon.setTag("Minimap only");
    EXPECT_FALSE(camera.shows(icon));
    EXPECT_TRUE(camera.shows(world.objects().create("unit")));
}

// The renderer sets glFrontFace(GL_CW): the faces of a box turned to the camera must come out
// clockwise on screen, the others counter-clockwise.
TEST_F(CameraTest, FacesTurnedToTheCameraComeOutClockwise) {
    for (bool ortho : {false, true}) {
        Camera& camera = makeCamera();
        camera.orthographic = ortho;
        camera.object().setPosition({2, 3, -4});
        camera.object().lookAt({0, 0, 0});
        const MeshGeometry box = makePrimitive(PrimitiveShape::box);
        int facing = 0;
        for (std::size_t i = 0; i < box.indices.size(); i += 3) {
            const Vec3 a = box.positions[box.indices[i]], b = box.positions[box.indices[i + 1]],
                       c = box.positions[box.indices[i + 2]];
            // In perspective the direction to the camera differs from triangle to triangle, so it
            // is taken from a corner. Orthographic sight lines are parallel, so there it is the
            // reverse of the forward axis.
            const Vec3 toCamera = ortho ? -camera.object().forward() : camera.object().position() - a;
            const bool turnedToCamera = glm::dot(box.normals[box.indices[i]], toCamera) > 0;
            const Vec3 sa = camera.worldToScreenPoint(a), sb = camera.worldToScreenPoint(b),
                       sc = camera.worldToScreenPoint(c);
            // Twice the triangle's area, negative when its corners run clockwise with y up. For
            // (0,0), (1,0), (0,1) it is 1 * 1 - 0 * 0 = 1: counter-clockwise.
            const float signedArea = (sb.x - sa.x) * (sc.y - sa.y) - (sc.x - sa.x) * (sb.y - sa.y);
            EXPECT_EQ(signedArea < 0, turnedToCamera)
                << "triangle " << i / 3 << (ortho ? " orthographic" : "");
            facing += turnedToCamera;
        }
        // From (2, 3, -4) the +X, +Y and -Z faces show. The count also keeps the loop from passing
        // on a box without triangles.
        EXPECT_EQ(facing, 6) << "three faces in view, two triangles each";
    }
}
}  // namespace
}  // namespace engine
