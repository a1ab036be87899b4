#pragma once
// GLSL of the 3D scene: the lit and unlit meshes, the sun's depth pass, the sky dome and the
// camera-facing lines. Colours arrive as authored (sRGB); lighting, shadow and fog work in
// linear light and the result goes back to sRGB on the way out. The curve is a gamma of 2
// (squares in, square roots out): close to sRGB's, and far cheaper per pixel on a software
// rasteriser than a true power.

namespace rg::gl {

// Per-instance attributes (locations 2-10): the world matrix, its normal matrix, the colour and
// the look (lit, rim strength, surface pattern, pattern tile size). Sun, sky and rim light are
// worked out per corner (round shapes carry smooth normals, so they still shade smooth); per
// pixel come only the sun's shadow, the surface pattern and the fog, which a large face needs.
// Both stages are built once per surface pattern and with and without the sun's shadow (the
// device puts `#define PATTERN n` and `#define SHADOWS 0|1` after the version line): a software
// rasteriser runs every branch of a shader on every pixel, so a pattern or shadow code a surface
// does not use would cost it as much as one it does.
inline constexpr const char* kSceneVersion = "#version 330 core\n";

// Shared by the fragment stages of the 3D scene (put after the version and defines): value
// noise, and the fog's share, 1 near the camera falling to 0 at the fog's end (1 everywhere
// with fog off). Functions a stage does not call cost it nothing.
inline constexpr const char* kFragmentLibrary = R"(
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPos;
float fogKeep(float dist) {
    if (uFog != 1) return 1.0;
    return clamp((uFogEnd - dist) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
}
float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x),
               mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
)";

inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMat;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iLook;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vShade;  // light that reaches the surface anyway: ambient (and rim), or 1 unlit
out vec3 vSun;    // sunlight a shadow can take away
flat out vec4 vColor;
flat out vec2 vPattern;
#if SHADOWS
uniform mat4 uSunViewProj;
uniform float uShadowOffset;  // metres a lookup moves off the surface along its normal
out vec3 vShadowCoord;        // where the corner falls in the sun's map (0-1 in x, y and depth)
#endif
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vec3 n = normalize(iNormalMat * aNormal);
    vNormal = n;
#if SHADOWS
    // The sun's view is orthographic, so the map position is linear across a face and can be
    // worked out per corner.
    vShadowCoord = (uSunViewProj * vec4(w.xyz + n * uShadowOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
    vColor = vec4(iColor.rgb * iColor.rgb, iColor.a);
    vPattern = iLook.zw;
    if (iLook.x > 0.5) {
        float ndl = max(dot(n, -uLightDir), 0.0);
        vShade = uAmbient * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vSun = (1.0 - uAmbient) * ndl * uLightColor;
        if (iLook.y > 0.0) {  // an outline light, so a figure reads against any background
            float rim = 1.0 - max(dot(n, normalize(uCameraPos - w.xyz)), 0.0);
            vShade += iLook.y * rim * rim * rim * vec3(1.0, 0.93, 0.8) / max(vColor.rgb, 0.05);
        }
    } else {
        vShade = vec3(1.0);
        vSun = vec3(0.0);
    }
    gl_Position = uViewProj * w;
})";

inline constexpr const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vShade;
in vec3 vSun;
flat in vec4 vColor;
flat in vec2 vPattern;
#if SHADOWS
in vec3 vShadowCoord;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the map in uv
uniform float uShadowStrength;
uniform float uShadowDistance;
#endif
out vec4 frag;
#if PATTERN != 0
// 0 on a seam of width w (in tile units) around whole numbers of t, 1 away from it, softened by
// the pixel's footprint so seams do not shimmer.
float seam(float t, float w) {
    float d = abs(fract(t + 0.5) - 0.5);
    float aa = fwidth(t);
    return smoothstep(w, w + aa + 1e-4, d);
}
// Drawn-in detail: the surface is cut along its dominant axis, so floors and walls both read.
float pattern(vec3 p, vec3 n, float size) {
    vec3 a = abs(n);
    vec2 uv = a.y > a.x && a.y > a.z ? p.xz : (a.x > a.z ? p.zy : p.xy);
    uv /= max(size, 1e-3);
#if PATTERN == 1  // noise: sand, grass, concrete
    return 0.82 + 0.26 * noise(uv * 3.0) + 0.1 * (noise(uv * 11.0) - 0.5);
#elif PATTERN == 2  // planks along the second axis
    float row = floor(uv.x * 4.0);
    float grain = noise(vec2(uv.x * 4.0, uv.y * 0.6 + row * 7.0) * vec2(1.0, 6.0));
    return (0.8 + 0.25 * hash(vec2(row, 3.0)) + 0.12 * grain) *
           mix(0.55, 1.0, seam(uv.x * 4.0, 0.04));
#elif PATTERN == 3  // bricks in running bond
    float y = uv.y * 4.0;
    float x = uv.x * 2.0 + 0.5 * floor(y);
    float mortar = min(seam(y, 0.06), seam(x, 0.04));
    float tint = 0.85 + 0.25 * hash(floor(vec2(x, y)));
    return mix(1.15, tint, mortar);
#else  // tiles: slabs with thin dark joints and a little wear
    float joint = min(seam(uv.x, 0.025), seam(uv.y, 0.025));
    float tint = 0.9 + 0.15 * hash(floor(uv)) + 0.08 * (noise(uv * 6.0) - 0.5);
    return tint * mix(0.6, 1.0, joint);
#endif
}
#endif

#if SHADOWS
float sunShadow(float dist) {
    vec3 s = vShadowCoord;
    if (any(lessThan(s, vec3(0.0))) || any(greaterThan(s, vec3(1.0)))) return 1.0;
    // One filtered lookup, which already blends a 2 x 2 texel block: a second tap would soften
    // the edge by a texel more and cost a software rasteriser a tenth of the frame.
    float lit = texture(uShadowMap, s);
    // Fade out towards the far edge of the covered slice instead of ending in a line.
    float fade = smoothstep(0.8, 1.0, dist / uShadowDistance);
    return mix(lit, 1.0, fade);
}
#endif

void main() {
    vec3 c = vColor.rgb;
#if PATTERN != 0
    c *= pattern(vWorld, vNormal, vPattern.y);
#endif
    float dist = length(vWorld - uCameraPos);
    vec3 light = vShade + vSun;
#if SHADOWS
    if (vSun.r + vSun.g + vSun.b > 0.0) {
        light -= vSun * (uShadowStrength * (1.0 - sunShadow(dist)));
    }
#endif
    c *= light;
    c = mix(uFogColor, c, fogKeep(dist));
    frag = vec4(sqrt(max(c, vec3(0.0))), vColor.a);
})";

// The sun's depth pass: only the world matrix is read.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (iModel * vec4(aPos, 1.0));
})";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky: a quad over the screen at the far plane, drawn after the opaque meshes so only the
// pixels nothing covers are shaded. The direction each pixel looks along is interpolated from
// the corners. Gradient from the horizon band up to the zenith, the sun's disc and glow, and the
// horizon's colour below it (the fog's colour, so far things melt into it).
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    vec4 far = uInvViewProj * vec4(aPos, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(aPos, 1.0, 1.0);
})";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
uniform float uSunCos;    // cosine of the disc's radius
out vec4 frag;
void main() {
    vec3 ray = normalize(vRay);
    float e = ray.y;
    float up = clamp(e * 2.5, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, sqrt(up));
    // A brighter band just above the horizon; below it, the horizon's colour.
    float band = max(1.0 - e * 12.0, 0.0);
    c = e < 0.0 ? uHorizon : mix(c, mix(uHorizon, vec3(1.0), 0.25), band * band * 0.6);
    float s = max(dot(ray, uSunDir), 0.0);
    float disc = smoothstep(uSunCos, mix(uSunCos, 1.0, 0.3), s);
    float s8 = s * s; s8 *= s8; s8 *= s8;
    float s32 = s8 * s8; s32 *= s32;
    c += uSunColor * (disc * 2.5 + s32 * 0.35 + s8 * 0.06) * step(-0.02, e);
    frag = vec4(sqrt(c), 1.0);
})";

// Lines: world-space bands with a colour per vertex, unlit and fogged.
inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vColor = vec4(aColor.rgb * aColor.rgb, aColor.a);
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

inline constexpr const char* kLineFragment = R"(
in vec3 vWorld;
in vec4 vColor;
out vec4 frag;
void main() {
    vec3 c = mix(uFogColor, vColor.rgb, fogKeep(length(vWorld - uCameraPos)));
    frag = vec4(sqrt(max(c, vec3(0.0))), vColor.a);
})";

// Particles: camera-facing quads built on the CPU; each corner carries the sprite's uv, colour
// and (shape, share of life). Shapes are worked out per pixel: a soft glow, a lumpy puff of
// smoke, a flame that cools from white to its colour, a streak, a dark chunk.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aStyle;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
flat out vec4 vColor;
flat out vec2 vStyle;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.rgb, aColor.a);
    vStyle = aStyle;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

inline constexpr const char* kParticleFragment = R"(
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;
flat in vec2 vStyle;
uniform int uAdditive;
out vec4 frag;
void main() {
    int shape = int(vStyle.x + 0.5);
    float age = vStyle.y;
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    vec3 c = vColor.rgb;
    float a;
    if (shape == 0) {         // glow
        a = pow(clamp(1.0 - r, 0.0, 1.0), 1.6);
    } else if (shape == 1) {  // smoke puff
        float n = noise(vUv * 4.0 + vStyle.y * 1.5) * 0.6 + noise(vUv * 9.0) * 0.4;
        a = smoothstep(1.0, 0.35, r + (n - 0.5) * 0.6);
        c *= 0.75 + 0.5 * n;
    } else if (shape == 2) {  // flame: a hot core cooling outwards and with age
        float n = noise(vUv * 5.0 + vec2(0.0, age * 3.0));
        float heat = clamp(1.0 - r * 1.1 + (n - 0.5) * 0.5, 0.0, 1.0);
        a = smoothstep(0.0, 0.45, heat);
        c = mix(c, vec3(1.0, 0.95, 0.8), heat * heat * (1.0 - age));
    } else if (shape == 3) {  // streak (the quad is already stretched along the flight)
        a = clamp(1.0 - abs(p.y), 0.0, 1.0) * clamp(1.0 - abs(p.x) * 0.9, 0.0, 1.0);
        a = a * a;
    } else {                  // chunk
        a = step(max(abs(p.x), abs(p.y)), 0.8);
    }
    a *= vColor.a;
    if (a <= 0.003) discard;
    float f = fogKeep(length(vWorld - uCameraPos));
    c = uAdditive == 1 ? c * f : mix(uFogColor, c, f);
    c = sqrt(max(c, vec3(0.0)));
    frag = uAdditive == 1 ? vec4(c * a, 1.0) : vec4(c, a);
})";

}  // namespace rg::gl
