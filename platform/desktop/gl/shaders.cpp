/*
 * Holds the GLSL ES 3.00 sources for the scene, the shadow map, particles and the interface. The
 * scene pair is stored without its version line and is completed on request, with or without spot
 * lights; the others are complete strings. A vertex stage hands values to its fragment stage
 * through matching `out` and `in` names, so the two have to change together. Attribute locations
 * must agree with the buffer layout set up in C++, and uniforms are found by name, so renaming one
 * here means renaming it where it is set.
 */
#include "platform/desktop/gl/shaders.hpp"

namespace desktop::gl::shaders {
namespace {
// The lighting that does not change across a triangle of the low-poly models is worked out
// per vertex: the sun's facing and where the vertex falls in the first shadow cascade. Pixels
// only pick their cascade, sample the shadow and fog; the software rasteriser spends its time
// on pixels, not vertices. Spot lights, in the frames that have some, stay per pixel.
const char* const sceneVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aTint;  // a vertex's own colour, and how much the renderer's paints it
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uEye;
uniform mat4 uShadowMatrix;  // world → the first cascade's place in the shadow atlas
out vec3 vFromEye;
out vec2 vUv;
out vec4 vColour;
out float vSunFacing;
out vec3 vShadow;      // the first cascade's shadow-map coordinates, the normal offset included
out vec3 vShadowStep;  // the same offset once more, in those coordinates: each further cascade adds one
#ifdef SPOT_LIGHTS
out vec3 vNormal;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(transpose(inverse(mat3(aModel))) * aNormal);
    vFromEye = world.xyz - uEye;
    vUv = aUv;
    vColour = vec4(aTint.rgb * mix(vec3(1.0), aColour.rgb, aTint.a), aColour.a);
    vSunFacing = max(dot(normal, -uSunDirection), 0.0);
    vec3 offset = normal * (0.02 + 0.08 * (1.0 - vSunFacing));  // steeper to the sun, further off
    vShadow = (uShadowMatrix * vec4(world.xyz + offset, 1.0)).xyz;
    vShadowStep = mat3(uShadowMatrix) * offset;
#ifdef SPOT_LIGHTS
    vNormal = normal;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Flat colours lit by the ambient colour, the sun (with its cascaded shadow map) and spot lights.
const char* const sceneFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vFromEye;
in vec2 vUv;
in vec4 vColour;
in float vSunFacing;
in vec3 vShadow;
in vec3 vShadowStep;
#ifdef SPOT_LIGHTS
in vec3 vNormal;
#endif
uniform vec3 uAmbient;
uniform vec3 uSunColour;
uniform int uCascadeCount;
uniform float uCascadeFar[4];
uniform float uShadowEnd;  // the view depth where the last cascade ends; below zero: no shadows
uniform vec3 uCascadeScale[4];  // each cascade's coordinates from the first one's
uniform vec3 uCascadeShift[4];
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uEye;
uniform vec3 uViewForward;
#ifdef SPOT_LIGHTS
uniform int uSpotCount;
uniform vec3 uSpotPosition[8];
uniform vec3 uSpotDirection[8];
uniform vec3 uSpotColour[8];
uniform float uSpotCosOuter[8];
uniform float uSpotCosInner[8];
uniform float uSpotRange[8];
#endif
uniform bool uUseTexture;
uniform sampler2D uTexture;
uniform bool uUnlit;
uniform bool uFogged;
uniform bool uReceiveShadows;
uniform vec3 uFogColour;
uniform vec2 uFogRange;  // start, end; negative: no fog
out vec4 fragColour;

// The cascade is chosen first and sampled once: a loop that sampled inside would run every
// cascade's taps for every pixel, since the software rasteriser shades pixels in lockstep.
float sunShadow() {
    if (!uReceiveShadows) return 1.0;
    float depth = dot(vFromEye, uViewForward);
    if (depth > uShadowEnd) return 1.0;
    int cascade = 0;
    vec3 scale = vec3(1.0);
    vec3 shift = vec3(0.0);
    for (int i = 1; i < 4; ++i) {
        if (i < uCascadeCount && depth > uCascadeFar[i - 1]) {
            cascade = i;
            scale = uCascadeScale[i];
            shift = uCascadeShift[i];
        }
    }
    vec3 p = (vShadow + vShadowStep * float(cascade)) * scale + shift;
    vec2 half_texel = 0.5 * uShadowTexel;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-half_texel.x, -half_texel.y), p.z - 0.0015))
              + texture(uShadowMap, vec3(p.xy + vec2(-half_texel.x, half_texel.y), p.z - 0.0015))
              + texture(uShadowMap, vec3(p.xy + vec2(half_texel.x, -half_texel.y), p.z - 0.0015))
              + texture(uShadowMap, vec3(p.xy + vec2(half_texel.x, half_texel.y), p.z - 0.0015));
    return mix(1.0, lit * 0.25, uShadowStrength);
}

#ifdef SPOT_LIGHTS
vec3 spotLight(int i, vec3 world, vec3 normal) {
    vec3 toLight = uSpotPosition[i] - world;
    float distance = length(toLight);
    if (distance > uSpotRange[i]) return vec3(0.0);
    vec3 l = toLight / distance;
    float cone = smoothstep(uSpotCosOuter[i], uSpotCosInner[i], dot(-l, uSpotDirection[i]));
    float falloff = 1.0 - distance / uSpotRange[i];
    return uSpotColour[i] * max(dot(normal, l), 0.0) * cone * falloff;
}
#endif

void main() {
    vec4 base = vColour;
    if (uUseTexture) base *= texture(uTexture, vUv);
    vec3 colour = base.rgb;
    if (!uUnlit) {
        vec3 light = uAmbient + uSunColour * vSunFacing * sunShadow();
#ifdef SPOT_LIGHTS
        vec3 normal = normalize(vNormal);
        if (!gl_FrontFacing) normal = -normal;
        for (int i = 0; i < 8; ++i) {
            if (i >= uSpotCount) break;
            light += spotLight(i, uEye + vFromEye, normal);
        }
#endif
        colour *= light;
    }
    if (uFogged && uFogRange.x >= 0.0) {
        float fog = clamp((length(vFromEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        colour = mix(colour, uFogColour, fog);
    }
    fragColour = vec4(colour, base.a);
}
)";

// The version directive has to be the very first line, so the bodies, whose raw strings open with
// a line break, cannot carry it themselves. The define comes between the two, ahead of every
// #ifdef that tests it.
std::string withHeader(const char* body, bool spotLights) {
    return std::string("#version 300 es\n") + (spotLights ? "#define SPOT_LIGHTS\n" : "") + body;
}
}  // namespace

// Use the same flag as for sceneFragment: a spot-lit fragment stage reads vNormal, which the plain
// vertex stage does not write, and the pair would not link. In the body, the inverse transpose
// keeps normals perpendicular under uneven scaling, and the shadow offset grows from 0.02 for a
// surface facing the sun to 0.10 for one edge-on or turned away.
std::string sceneVertex(bool spotLights) {
    return withHeader(sceneVertexBody, spotLights);
}

// A pixel in cascade 2 carries three normal offsets, one inside vShadow and two from vShadowStep,
// before scale and shift move it to that cascade's place. The four shadow taps are averaged: half
// lit at strength 0.6 gives 1 - 0.6 * 0.5 = 0.7 of the sun. Fog is linear in distance, so a range
// of 20 to 60 gives 0.25 at distance 30.
std::string sceneFragment(bool spotLights) {
    return withHeader(sceneFragmentBody, spotLights);
}

// The depth pass seen from the light. Position and model matrix sit at the same locations, 0 and
// 3, as in the scene shader, so an InstancedMesh draws here with its vertex array unchanged.
// Vertices are not moved along their normals; that offset is applied when the scene looks the
// shadow up.
const char* const shadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Depth is written without any shader code, so main stays empty and no colour output is declared.
// The stage itself must exist, because GLES 3.0 does not link a program without one.
const char* const shadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Particles: a quad per particle turned to the camera; corners from the vertex number.
const char* const particleVertex = R"(#version 300 es
layout(location = 0) in vec4 aParticle;  // xyz centre, w size
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColour;
const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
void main() {
    vCorner = corners[gl_VertexID];
    vColour = aColour;
    vec3 world = aParticle.xyz + (uCameraRight * vCorner.x + uCameraUp * vCorner.y) * 0.5 * aParticle.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// vCorner runs from -1 to 1 across the quad, so halving it and adding 0.5 gives texture
// coordinates from 0 to 1. Without a texture the particle is a round dot: alpha is full out to
// 0.75 of the radius and falls to zero at the edge, with a factor of 0.4 at 0.9. Nearly
// transparent pixels are discarded, so they write neither colour nor depth.
const char* const particleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColour;
uniform bool uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    vec4 c = vColour;
    if (uUseTexture) c *= texture(uTexture, vCorner * 0.5 + 0.5);
    else c.a *= clamp((1.0 - length(vCorner)) * 4.0, 0.0, 1.0);
    if (c.a <= 0.003) discard;
    fragColour = c;
}
)";

// The interface: coloured, textured quads in pixels; glyphs read the atlas's red channel as
// coverage; radial fills cut the quad by angle.
const char* const interfaceVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aFill;  // x mode (0 none, 1 radial), y amount, zw quad-local position
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
out vec4 vFill;
void main() {
    vUv = aUv;
    vColour = aColour;
    vFill = aFill;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The radial cut turns the quad-local position into an angle and drops pixels beyond the filled
// share. With an amount of 0.25, local position (1, 0.5) lies at a quarter turn, the edge of the
// fill, while (0, 0.5) lies at three quarters and is discarded; adding tau before the mod brings
// its negative angle into range. For glyphs the texture scales alpha only, so the text colour
// comes entirely from the vertices.
const char* const interfaceFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
in vec4 vFill;
uniform sampler2D uTexture;
uniform int uTextureMode;  // 0 none, 1 colour image, 2 glyph coverage
out vec4 fragColour;
const float tau = 6.28318530718;
void main() {
    if (vFill.x > 0.5) {
        vec2 d = vFill.zw - vec2(0.5);
        float angle = mod(atan(d.x, d.y) + tau, tau);  // clockwise from the top
        if (angle > vFill.y * tau) discard;
    }
    vec4 c = vColour;
    if (uTextureMode == 1) c *= texture(uTexture, vUv);
    else if (uTextureMode == 2) c.a *= texture(uTexture, vUv).r;
    if (c.a <= 0.0) discard;
    fragColour = c;
}
)";
}  // namespace desktop::gl::shaders
