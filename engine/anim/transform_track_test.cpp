/*
 * Checks track sampling against worked values: vectors between, on and outside their keys,
 * rotations for even speed and the short way round, and single keys. The parameterised rotation
 * suite samples one track twice, with and without prepareSpans(), and demands identical bits, so a
 * change to either path in sampleRotation() that alters rounding can fail it.
 */
#include "engine/anim/transform_track.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace engine {
namespace {
TransformTrack positionTrack() {
    TransformTrack t;
    t.property = TrackProperty::position;
    t.times = {0.0f, 0.5f, 1.0f};
    // x changes in the first span alone and y in the second alone, so a sample blended from the
    // wrong pair of keys shows up.
    t.vectors = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}};
    return t;
}

struct VectorCase {
    float time;
    Vec3 expected;
};

// GoogleTest finds this through the type's namespace and uses it to print a failing case readably.
void PrintTo(const VectorCase& c, std::ostream* out) {
    *out << "at " << c.time << " s (" << c.expected.x << ", " << c.expected.y << ", " << c.expected.z << ')';
}

class PositionSampling : public ::testing::TestWithParam<VectorCase> {};

TEST_P(PositionSampling, IsLinearBetweenKeysAndHeldOutsideThem) {
    const Vec3 got = sampleVector(positionTrack(), GetParam().time);
    EXPECT_NEAR(got.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(got.y, GetParam().expected.y, 1e-5f);
    EXPECT_NEAR(got.z, GetParam().expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Keys, PositionSampling,
                         ::testing::Values(VectorCase{0.0f, {0, 0, 0}},    // on the first key
                                           VectorCase{0.5f, {2, 0, 0}},    // on a middle key
                                           VectorCase{1.0f, {2, 4, 0}},    // on the last key
                                           VectorCase{0.25f, {1, 0, 0}},   // halfway in the first span
                                           VectorCase{0.875f, {2, 3, 0}},  // three quarters into the second
                                           VectorCase{-1.0f, {0, 0, 0}},   // before the first key
                                           VectorCase{3.0f, {2, 4, 0}}));  // after the last key

float yawDegrees(const Quat& q) {
    // The angle comes without a sign, so the axis supplies it: a quarter turn about -y reads as
    // -90.
    return glm::degrees(glm::angle(q)) * (glm::axis(q).y < 0 ? -1.0f : 1.0f);
}

TEST(RotationSampling, TurnsAtAnEvenRateBetweenKeys) {
    TransformTrack t;
    t.property = TrackProperty::rotation;
    t.times = {0.0f, 1.0f};
    t.rotations = {eulerDegrees({0, 0, 0}), eulerDegrees({0, 90, 0})};
    EXPECT_NEAR(yawDegrees(sampleRotation(t, 0.5f)), 45.0f, 1e-3f);
    // The quarter point is the telling one: a normalised linear blend also gives 45 at the half,
    // but about 21.6 here.
    EXPECT_NEAR(yawDegrees(sampleRotation(t, 0.25f)), 22.5f, 1e-3f);
}

TEST(RotationSampling, TakesTheShortWayRound) {
    // 350° and 10° are 20° apart: halfway is 0°, not 180°.
    TransformTrack t;
    t.property = TrackProperty::rotation;
    t.times = {0.0f, 1.0f};
    t.rotations = {eulerDegrees({0, 350, 0}), eulerDegrees({0, 10, 0})};
    const Vec3 forward = sampleRotation(t, 0.5f) * Vec3(0, 0, 1);
    // z is the cosine of the yaw: 1 at 0°, but -1 at 180°, where the long way round would end.
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
}

// A prepared track samples to the bit what the interpolation of its keys gives without the spans.
struct SpanCase {
    // Serves as the failure text and, with spaces replaced, as the test's name, so it has to be
    // unique and otherwise hold just letters, digits and underscores.
    const char* name;
    Vec3 from, to;  // Euler degrees of two neighbouring keys
};

void PrintTo(const SpanCase& c, std::ostream* out) { *out << c.name; }

class PreparedRotationSampling : public ::testing::TestWithParam<SpanCase> {};

TEST_P(PreparedRotationSampling, GivesTheSameBitsAsTheKeysAlone) {
    TransformTrack plain;
    plain.property = TrackProperty::rotation;
    plain.times = {0.0f, 0.4f, 1.0f};
    // The case's two keys form the second span, from 0.4 to 1; the fixed first key gives the track
    // another span, so a wrong span index would be noticed.
    plain.rotations = {eulerDegrees({10, 20, 30}), glm::normalize(eulerDegrees(GetParam().from)),
                       glm::normalize(eulerDegrees(GetParam().to))};
    TransformTrack prepared = plain;
    // `plain` keeps no spans, which sends sampleRotation() to glm::slerp.
    prepareSpans(prepared);
    ASSERT_EQ(prepared.spans.size(), 2u);
    // Covers times held before and after the keys, the middle key itself and points inside both
    // spans.
    for (float t : {-0.5f, 0.0f, 0.1f, 0.4f, 0.41f, 0.55f, 0.7f, 0.999f, 1.0f, 2.0f}) {
        const Quat want = sampleRotation(plain, t), got = sampleRotation(prepared, t);
        // Comparing bytes is stricter than ==, which takes 0 and -0 as equal.
        EXPECT_EQ(std::memcmp(&want, &got, sizeof(Quat)), 0) << GetParam().name << " at " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PreparedRotationSampling,
    ::testing::Values(SpanCase{"a quarter turn", {0, 0, 0}, {0, 90, 0}},
                      SpanCase{"the short way across 0", {0, 350, 0}, {0, 10, 0}},  // negative dot
                      SpanCase{"keys a hair apart", {5, 5, 5}, {5, 5, 5.0001f}},      // blended linearly
                      SpanCase{"almost a half turn", {0, 0, 0}, {0, 179, 0}},
                      SpanCase{"about every axis", {40, -70, 15}, {-20, 30, 100}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest does not accept spaces in the names of parameterised tests.
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(KeySpan, ASingleKeyIsHeldEverywhere) {
    // The one time is both front and back, so each sample is caught by an end check before the
    // search for a pair.
    const std::vector<float> times{0.3f};
    for (float t : {0.0f, 0.3f, 2.0f}) {
        const KeySpan s = findKeySpan(times, t);
        EXPECT_EQ(s.first, 0u);
        EXPECT_EQ(s.second, 0u);
    }
}
}  // namespace
}  // namespace engine
