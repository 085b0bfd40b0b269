/*
 * Holds the GLSL for the mesh, shadow, sky, particle and overlay passes, as pairs whose out and in
 * variables must match by name and type. The shadow pass has to run before the mesh pass, which
 * compares its own light-space depth with the stored map. Both take the position at location 0 and
 * the model matrix at 2 to 5, so one vertex layout can feed both. Meshes, sky and particles repeat
 * the same linear fog ramp, so change it in all three: with start 40 and end 180, a point 110 m
 * away is half fogged.
 */
#include "engine/render/ShaderSources.h"

namespace ih::shaders {

// Meshes: one instance per renderer (model matrix, colour, emission). Normals use the inverse
// transpose of a rotation-and-scale matrix, which is the matrix with each column divided by its
// squared length.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix; // world to shadow-map texture coordinates and depth, 0..1
uniform float uShadowOffset;
out vec3 vNormal;
out vec4 vColor;
out float vEmission;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = m * vec4(aPosition, 1.0);
    vec3 s2 = max(vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz)), vec3(1e-12));
    vNormal = mat3(m) * (aNormal / s2);
    vColor = iColor;
    vEmission = iParams.x;
    vWorld = world.xyz;
    // Pushed out along the normal by about a texel, so lit faces do not shadow themselves.
    vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// The shadow pass: depth only, from the sun.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Empty because the pass has no colour to write: the depth comes from the rasterised gl_Position
// without any help from the shader.
const char* const kShadowFragment = R"(
void main() {}
)";

// Lights a pixel with ambient plus sun, blends towards the plain colour by emission, then applies
// fog, so glowing surfaces fade with distance too. Faces turned away from the sun skip the shadow
// lookup, as their diffuse term is already zero. In SunVisibility the four comparisons add up to 0
// (dark) to 4 (lit): a sum of 2 away from the border gives shade 0.5, and strength 0.7 then leaves
// 0.65 of the sun. Shadows fade over the outer tenth of the map on each side, and points beyond
// its far depth count as lit. The small depth offset keeps surfaces from shadowing themselves.
const char* const kMeshFragment = R"(
#ifdef GL_ES
precision highp sampler2DShadow;
#endif
in vec3 vNormal;
in vec4 vColor;
in float vEmission;
in vec3 vWorld; // distance is not linear across a triangle, so fog measures it per pixel
in vec4 vShadow;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;       // from the sky, onto faces turned up
uniform vec3 uGroundAmbient; // from the ground, onto faces turned down
uniform vec3 uFogColor;
uniform vec3 uFog; // start, end, on
uniform sampler2DShadow uShadowMap;
uniform vec3 uShadow; // strength (0: no shadows), texel size in map units, unused
layout(location = 0) out vec4 oColor;

// Share of the sun's light that reaches this pixel: four bilinear depth comparisons half a texel
// apart, which soften the edge over about three texels, fading to lit at the map's border.
float SunVisibility(vec3 n) {
    if (uShadow.x <= 0.0) return 1.0;
    vec3 s = vShadow.xyz / vShadow.w;
    vec2 edge = abs(s.xy * 2.0 - 1.0);
    float border = smoothstep(0.8, 1.0, max(edge.x, edge.y));
    if (border >= 1.0 || s.z >= 1.0) return 1.0;
    float d = s.z - 0.0015;
    float h = 0.5 * uShadow.y;
    float lit = texture(uShadowMap, vec3(s.xy + vec2(-h, -h), d)) + texture(uShadowMap, vec3(s.xy + vec2(h, -h), d)) +
                texture(uShadowMap, vec3(s.xy + vec2(-h, h), d)) + texture(uShadowMap, vec3(s.xy + vec2(h, h), d));
    float shade = (1.0 - 0.25 * lit) * (1.0 - border);
    return 1.0 - uShadow.x * shade;
}

void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float sun = diffuse > 0.0 ? SunVisibility(n) : 1.0;
    vec3 ambient = mix(uGroundAmbient, uAmbient, 0.5 + 0.5 * n.y);
    vec3 lit = vColor.rgb * (ambient + uLightColor * (diffuse * sun));
    vec3 c = mix(lit, vColor.rgb, vEmission);
    float fog = uFog.z * clamp((distance(vWorld, uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    oColor = vec4(mix(c, uFogColor, fog), vColor.a);
}
)";

// The background: a gradient from the fog colour at the horizon to the sky colour overhead, and
// below the horizon an endless flat ground that fades into the fog with distance.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aCorner; // 0..1
out vec2 vNdc;
void main() {
    vNdc = aCorner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Rebuilds the view ray by unprojecting the pixel at the near and far planes; each point needs its
// own divide by w before subtracting. As dir has unit length, height / -dir.y is the distance
// along the ray to the ground: from 10 m up with dir.y -0.1 that is 100 m, which fog from 40 to
// 180 makes about 0.43. A camera at or below the ground height sees no ground, and rays pointing
// down then get the horizon colour through the clamp. The exponent below 1 brings in the sky
// colour quickly: dir.y 0.5 is already about 0.68 of the way.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uFog;    // start, end, on
uniform float uGroundHeight;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 c;
    float height = uCameraPosition.y - uGroundHeight;
    if (dir.y < 0.0 && height > 0.0) {
        float d = height / -dir.y;
        float fog = uFog.z > 0.5 ? clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 0.0;
        c = mix(uGroundColor, uHorizonColor, fog);
    } else {
        c = mix(uHorizonColor, uSkyColor, pow(clamp(dir.y, 0.0, 1.0), 0.55));
    }
    oColor = vec4(c, 1.0);
}
)";

// Particles: camera-facing squares with a soft round falloff.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
    vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * iPositionSize.w);
    vCorner = aCorner;
    vColor = iColor;
    float d = distance(iPositionSize.xyz, uCameraPosition);
    vFog = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Alpha is full out to 0.45 of the radius, half at 0.725 and zero from 1 on, so the square's
// corners are discarded. Mixing fog colour into an additive particle would add light to the scene,
// so its alpha is lowered instead. The fog amount was taken at the particle's centre and is the
// same across the square.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
uniform float uAdditive;
layout(location = 0) out vec4 oColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.45, 1.0, r));
    if (a <= 0.003) discard;
    // Additive particles fade into fog instead of taking its colour.
    vec3 c = mix(vColor.rgb, uFogColor, vFog * (1.0 - uAdditive));
    oColor = vec4(c, a * (1.0 - vFog * uAdditive));
}
)";

// Overlay: rectangles in screen pixels (origin bottom-left, like gl_FragCoord), optionally
// textured, with rounded corners and a clip rectangle.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aCorner; // 0..1, y up
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iClip;
layout(location = 5) in vec4 iParams; // corner radius, mode (0 colour, 1 rgba, 2 alpha)
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
flat out vec4 vParams;
void main() {
    vec2 p = iRect.xy + aCorner * iRect.zw;
    vLocal = (aCorner - 0.5) * iRect.zw;
    // uv (u0, v0) at the top-left corner, (u1, v1) at the bottom-right.
    vUv = vec2(mix(iUv.x, iUv.z, aCorner.x), mix(iUv.w, iUv.y, aCorner.y));
    vColor = iColor;
    vClip = iClip;
    vParams = vec4(iParams.x, iParams.y, iRect.z, iRect.w);
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The clip includes its left and bottom edges but not its right and top ones, so clips that share
// an edge never both draw a pixel. Modes are compared at 0.5 and 1.5, halfway between the whole
// values; mode 2 takes only coverage from the red channel and keeps the quad's colour. The radius
// is limited to half the shorter side: 30 on a 100 by 20 rectangle becomes 10, giving round ends.
// d is the distance to the rounded outline, where alpha is halved, reaching zero half a pixel
// outside.
const char* const kOverlayFragment = R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vClip;
flat in vec4 vParams;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    vec2 f = gl_FragCoord.xy;
    if (f.x < vClip.x || f.y < vClip.y || f.x >= vClip.x + vClip.z || f.y >= vClip.y + vClip.w) discard;
    vec4 c = vColor;
    if (vParams.y > 1.5) c.a *= texture(uTexture, vUv).r;
    else if (vParams.y > 0.5) c *= texture(uTexture, vUv);
    float r = min(vParams.x, 0.5 * min(vParams.z, vParams.w));
    if (r > 0.0) {
        vec2 q = abs(vLocal) - (0.5 * vParams.zw - vec2(r));
        float d = length(max(q, vec2(0.0))) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";

} // namespace ih::shaders
