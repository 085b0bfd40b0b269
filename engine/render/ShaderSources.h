#pragma once

namespace ih::shaders {

/// GLSL bodies without a version line (GlProgram adds it). Written in the subset shared by GLSL
/// 3.30 core and GLSL ES 3.00.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

} // namespace ih::shaders
