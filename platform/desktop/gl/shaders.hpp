#pragma once
// The GLSL ES 3.00 sources: the same shaders serve desktop Mesa and phones.
#include <string>

namespace desktop::gl::shaders {
inline constexpr int maxSpotLights = 8;
inline constexpr int maxCascades = 4;

// The scene's stages; with spot lights for the frames that have some (they cost every pixel).
std::string sceneVertex(bool spotLights);
std::string sceneFragment(bool spotLights);
extern const char* const shadowVertex;
extern const char* const shadowFragment;
extern const char* const particleVertex;
extern const char* const particleFragment;
extern const char* const interfaceVertex;
extern const char* const interfaceFragment;
}  // namespace desktop::gl::shaders
