#include "engine/physics/shape_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/split_broadphase.hpp"

namespace engine {
namespace {
struct Placed {
    btVector3 min, max;
    ShapeGrid::Proxy* proxy;
};

bool overlap(const Placed& p, const btVector3& min, const btVector3& max) {
    return p.min.x() <= max.x() && p.max.x() >= min.x() && p.min.y() <= max.y() && p.max.y() >= min.y() &&
           p.min.z() <= max.z() && p.max.z() >= min.z();
}

// Shapes of every size the grid takes, on both sides of zero and across cell edges, as a dense
// pack and scattered.
class ShapeGridTest : public ::testing::Test {
  protected:
    ShapeGridTest() {
        std::uniform_real_distribution<float> at(-30, 30), size(0.05f, ShapeGrid::kLargestShape);
        for (int i = 0; i < 400; ++i) {
            const btVector3 low(at(random), at(random) * 0.2f, at(random));
            const btVector3 extent(i % 4 == 0 ? size(random) : 0.9f, i % 4 == 0 ? size(random) : 2.6f,
                                   i % 4 == 0 ? size(random) : 0.9f);
            add(low, low + extent);
        }
        add({-1, 0, -1}, {0, 4, 0});  // ends exactly on cell edges
        add({0, 0, 0}, {1, 4, 1});
    }
    void add(const btVector3& min, const btVector3& max) {
        placed.push_back({min, max, grid.add(min, max, nullptr, 1, 1, static_cast<int>(placed.size()) + 1)});
    }
    // The grid finds exactly the shapes a look at every one of them finds, each once.
    void expectSameAsEveryShape(const btVector3& min, const btVector3& max) {
        std::multiset<const ShapeGrid::Proxy*> found, expected;
        grid.overlapping(min, max, [&](ShapeGrid::Proxy* p) { found.insert(p); });
        for (const Placed& p : placed)
            if (overlap(p, min, max)) expected.insert(p.proxy);
        EXPECT_EQ(found, expected) << "box " << min.x() << "," << min.y() << "," << min.z() << " to " << max.x()
                                   << "," << max.y() << "," << max.z();
    }
    void expectEveryLookupRight() {
        std::uniform_real_distribution<float> at(-35, 35), size(0.1f, 4);
        for (int i = 0; i < 200; ++i) {
            const btVector3 low(at(random), at(random) * 0.2f, at(random));
            expectSameAsEveryShape(low, low + btVector3(size(random), size(random), size(random)));
        }
        expectSameAsEveryShape({-1, 0, -1}, {-1, 0, -1});            // a point on the edges' corner
        expectSameAsEveryShape({-100, -100, -100}, {100, 100, 100});  // wider than the grid: every shape
        expectSameAsEveryShape({200, 0, 200}, {201, 1, 201});         // far from everything
    }

    std::mt19937 random{7};
    ShapeGrid grid;
    std::vector<Placed> placed;
};

TEST_F(ShapeGridTest, FindsTheShapesABoxOverlapsEachOnce) {
    grid.file();
    expectEveryLookupRight();
}

// Bounds beyond the cells' number range (a body flung away, or gone to NaN after a bad step) are
// answered as a look at every shape answers them.
TEST_F(ShapeGridTest, BoxesFarOffHugeOrNotANumberAreAnsweredAsByEveryShape) {
    grid.file();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    expectSameAsEveryShape({-1e30f, -1e30f, -1e30f}, {1e30f, 1e30f, 1e30f});
    expectSameAsEveryShape({-inf, -inf, -inf}, {inf, inf, inf});
    expectSameAsEveryShape({-1e12f, 0, -1e12f}, {1e12f, 1, 1e12f});
    expectSameAsEveryShape({3e9f, 0, 3e9f}, {3e9f + 1e3f, 1, 3e9f + 1e3f});
    expectSameAsEveryShape({nan, 0, 0}, {nan, 1, 1});
}

TEST_F(ShapeGridTest, MovedAndRemovedShapesAreFoundWhereTheyAreNow) {
    std::uniform_real_distribution<float> step(-3, 3);
    for (std::size_t i = 0; i < placed.size(); i += 3) {
        const btVector3 by(step(random), step(random), step(random));
        placed[i].min += by;
        placed[i].max += by;
        grid.move(placed[i].proxy, placed[i].min, placed[i].max);
        EXPECT_EQ(placed[i].proxy->leaf->volume.Mins(), placed[i].min);  // the pair cache's sweep reads these
        EXPECT_EQ(placed[i].proxy->leaf->volume.Maxs(), placed[i].max);
    }
    for (std::size_t i = (placed.size() - 1) / 5 * 5 + 5; i >= 5; i -= 5) {  // the first among them
        grid.remove(placed[i - 5].proxy);
        placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(i - 5));
    }
    grid.remove(placed.back().proxy);  // and the last
    placed.pop_back();
    grid.file();
    expectEveryLookupRight();
    btVector3 min, max;
    ASSERT_TRUE(grid.bounds(min, max));
    for (const Placed& p : placed)
        for (int a = 0; a < 3; ++a) EXPECT_TRUE(min[a] <= p.min[a] && p.max[a] <= max[a]) << p.min[a];
}

// The proxies a ray test passes on, made as Bullet makes its ray callbacks.
struct Collected : btBroadphaseRayCallback {
    Collected(const btVector3& from, const btVector3& to) {
        btVector3 direction = (to - from).normalized();
        for (int a = 0; a < 3; ++a) {
            m_rayDirectionInverse[a] = direction[a] == 0 ? BT_LARGE_FLOAT : 1 / direction[a];
            m_signs[a] = m_rayDirectionInverse[a] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        found.insert(proxy);
        return true;
    }
    std::multiset<const btBroadphaseProxy*> found;
};

struct Ray {
    btVector3 from, to, widenMin, widenMax;
};

// Where the ray enters the box (0 when it starts inside), if it meets it before `reach`.
bool entry(const Ray& r, const Collected& ray, const btVector3& min, const btVector3& max, btScalar reach,
           btScalar& at) {
    btVector3 bounds[2] = {min - r.widenMax, max - r.widenMin};
    at = 0;
    if (!btRayAabb2(r.from, ray.m_rayDirectionInverse, ray.m_signs, bounds, at, 0, reach)) return false;
    at = std::max(at, btScalar(0));
    return true;
}

// Keeps the nearest entry among the shapes passed on and shortens the ray to it, as the nearest
// hit ray cast does: the walk may then stop early.
struct Nearest : Collected {
    Nearest(const Ray& r) : Collected(r.from, r.to), ray(r) {}
    bool process(const btBroadphaseProxy* proxy) override {
        btScalar at = 0;
        const btDbvtVolume& bounds = static_cast<const ShapeGrid::Proxy*>(proxy)->bounds.volume;
        if (entry(ray, *this, bounds.Mins(), bounds.Maxs(), m_lambda_max, at) && at < nearest) {
            nearest = at;
            m_lambda_max = at;
        }
        return true;
    }
    Ray ray;
    btScalar nearest = BT_LARGE_FLOAT;
};

// Rays along the axes, straight down, across the whole field and short ones inside it, going
// both ways, with and without a box swept along them; one shape moved after the grid was filed.
std::vector<Ray> raysOverTheField(std::mt19937& random) {
    std::uniform_real_distribution<float> at(-35, 35);
    std::vector<Ray> rays = {{{-40, 1, 0.5f}, {40, 1, 0.5f}, {0, 0, 0}, {0, 0, 0}},
                             {{40, 1, 0.5f}, {-40, 1, 0.5f}, {0, 0, 0}, {0, 0, 0}},
                             {{3.5f, 20, -2.5f}, {3.5f, -20, -2.5f}, {0, 0, 0}, {0, 0, 0}},
                             {{-40, 30, -40}, {40, -5, 40}, {0, 0, 0}, {0, 0, 0}},
                             {{0, 1, -40}, {0, 1, 40}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                             {{0, 1, 40}, {0, 1, -40}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}};
    for (int i = 0; i < 150; ++i) {
        const btVector3 from(at(random), at(random) * 0.3f, at(random));
        const btVector3 to = i % 2 ? btVector3(at(random), at(random) * 0.3f, at(random))
                                   : from + btVector3(at(random), at(random), at(random)) * 0.05f;
        rays.push_back({from, to, {0, 0, 0}, {0, 0, 0}});
    }
    return rays;
}

// The grid passes on exactly the shapes a look at every shape would, each once, also when shapes
// moved since it was last filed.
TEST_F(ShapeGridTest, RaysFindTheShapesTheyMeetEachOnce) {
    const std::vector<Ray> rays = raysOverTheField(random);
    placed[3].min += btVector3(20, 0, 0);  // moved after the grid was filed
    placed[3].max += btVector3(20, 0, 0);
    grid.file();
    grid.move(placed[3].proxy, placed[3].min, placed[3].max);
    for (const Ray& r : rays) {
        Collected walked(r.from, r.to), everyShape(r.from, r.to);
        grid.alongRay(r.from, r.to, walked, r.widenMin, r.widenMax);
        btScalar at = 0;
        for (const Placed& p : placed)
            if (entry(r, everyShape, p.min, p.max, everyShape.m_lambda_max, at)) everyShape.found.insert(p.proxy);
        EXPECT_EQ(walked.found, everyShape.found)
            << "ray " << r.from.x() << "," << r.from.y() << "," << r.from.z() << " to " << r.to.x() << ","
            << r.to.y() << "," << r.to.z();
    }
}

// A ray shortened to its nearest shape so far, as the nearest-hit cast shortens it, still finds
// the nearest shape of all, whichever way it runs: the walk stops no earlier than it may.
TEST_F(ShapeGridTest, ARayShortenedAsItGoesFindsTheNearestShape) {
    const std::vector<Ray> rays = raysOverTheField(random);
    grid.file();
    for (const Ray& r : rays) {
        Nearest walked(r);
        grid.alongRay(r.from, r.to, walked, r.widenMin, r.widenMax);
        btScalar nearest = BT_LARGE_FLOAT, at = 0;
        for (const Placed& p : placed)
            if (entry(r, walked, p.min, p.max, Collected(r.from, r.to).m_lambda_max, at)) nearest = std::min(nearest, at);
        EXPECT_EQ(walked.nearest, nearest) << "ray " << r.from.x() << "," << r.from.y() << "," << r.from.z()
                                           << " to " << r.to.x() << "," << r.to.y() << "," << r.to.z();
    }
}

// A wide shape filed in a cell beyond a small one the ray meets first can still begin nearer:
// the walk must not stop at the small one's cell. Both ways along the axis.
TEST(ShapeGridNearest, AWideShapeBeginningNearerThanItsCellIsFound) {
    for (const float way : {1.0f, -1.0f}) {
        ShapeGrid grid;
        const auto box = [&](float a, float b) {
            const btVector3 p(way * a, 0, 0), q(way * b, 2, 1);
            btVector3 min = p, max = q;
            min.setMin(q);
            max.setMax(p);
            grid.add(min, max, nullptr, 1, 1, 1);
        };
        static_assert(ShapeGrid::kLargestShape >= 7.9f);
        box(10.0f, 10.2f);  // filed in the cell at 10
        box(9.6f, 17.5f);   // filed at 13, begins at 9.6
        for (int i = 0; i < 100; ++i)  // far aside: enough shapes that the walk is cheaper than a look at all
            grid.add({10.0f + 0.07f * i, 0, 30}, {10.5f + 0.07f * i, 2, 31}, nullptr, 1, 1, 1);
        grid.file();
        const Ray ray{{0, 1, 0.5f}, {way * 40, 1, 0.5f}, {0, 0, 0}, {0, 0, 0}};
        Nearest walked(ray);
        grid.alongRay(ray.from, ray.to, walked, ray.widenMin, ray.widenMax);
        EXPECT_NEAR(walked.nearest, 9.6f, 1e-4f) << "way " << way;
    }
}

TEST(ShapeGridSizes, OnlyShapesNoWiderThanTheLargestAlongEveryAxisFit) {
    const float largest = ShapeGrid::kLargestShape;
    EXPECT_TRUE(ShapeGrid::fits({0, 0, 0}, {largest, largest, largest}));
    EXPECT_FALSE(ShapeGrid::fits({0, 0, 0}, {largest + 0.01f, 1, 1}));
    EXPECT_FALSE(ShapeGrid::fits({-5, -0.5f, -5}, {5, 0, 5}));  // a ground slab
    ShapeGrid empty;
    btVector3 min, max;
    EXPECT_FALSE(empty.bounds(min, max));
    empty.file();
    int found = 0;
    empty.overlapping({-1, -1, -1}, {1, 1, 1}, [&](ShapeGrid::Proxy*) { ++found; });
    EXPECT_EQ(found, 0);
}
// A grid shape keeps its bounds in its leaf alone: the broadphase answers with where it was moved
// to, not where it was made, and a tree shape's bounds are still its own.
TEST(SplitBroadphaseBounds, AMovedGridShapeIsBoundedWhereItIsNow) {
    SplitBroadphase broadphase(1);
    btBroadphaseProxy* unit = broadphase.addToGrid({0, 0, 0}, {1, 2, 1}, nullptr, 1, 2);
    ASSERT_TRUE(SplitBroadphase::inGrid(unit));
    broadphase.moveInGrid(unit, {5, 0, -3}, {6, 2, -2});
    btVector3 min, max;
    broadphase.getAabb(unit, min, max);
    EXPECT_EQ(min, btVector3(5, 0, -3));
    EXPECT_EQ(max, btVector3(6, 2, -2));
    btBroadphaseProxy* ground = broadphase.createProxy({-50, -1, -50}, {50, 0, 50}, BOX_SHAPE_PROXYTYPE, nullptr,
                                                       1, 2, nullptr);
    ASSERT_FALSE(SplitBroadphase::inGrid(ground));
    broadphase.getAabb(ground, min, max);
    EXPECT_EQ(min, btVector3(-50, -1, -50));
    EXPECT_EQ(max, btVector3(50, 0, 50));
    broadphase.destroyProxy(ground, nullptr);
}
}  // namespace
}  // namespace engine
