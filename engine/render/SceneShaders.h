#pragma once
// GLSL of the 3D scene: the lit and unlit meshes, the sun's depth pass, the sky dome and the
// camera-facing lines. Colours arrive as authored (sRGB); lighting, shadow and fog work in
// linear light and the result goes back to sRGB on the way out.

namespace rg::gl {

// Per-instance attributes (locations 2-10): the world matrix, its normal matrix, the colour and
// the look (lit, rim strength, surface pattern, pattern tile size).
inline constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMat;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iLook;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec4 vLook;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = iNormalMat * aNormal;
    vColor = vec4(pow(iColor.rgb, vec3(2.2)), iColor.a);
    vLook = iLook;
    gl_Position = uViewProj * w;
})";

inline constexpr const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vLook;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPos;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uSunViewProj;
uniform float uShadowTexel;      // one texel of the map in uv
uniform float uShadowOffset;     // metres a lookup moves off the surface along its normal
uniform float uShadowStrength;
uniform float uShadowDistance;
out vec4 frag;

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
// 0 on a seam of width w (in tile units) around whole numbers of t, 1 away from it, softened by
// the pixel's footprint so seams do not shimmer.
float seam(float t, float w) {
    float d = abs(fract(t + 0.5) - 0.5);
    float aa = fwidth(t);
    return smoothstep(w, w + aa + 1e-4, d);
}
// Drawn-in detail: the surface is cut along its dominant axis, so floors and walls both read.
float pattern(int kind, vec3 p, vec3 n, float size) {
    vec3 a = abs(n);
    vec2 uv = a.y > a.x && a.y > a.z ? p.xz : (a.x > a.z ? p.zy : p.xy);
    uv /= max(size, 1e-3);
    if (kind == 1) {  // noise: sand, grass, concrete
        return 0.82 + 0.26 * noise(uv * 3.0) + 0.1 * (noise(uv * 11.0) - 0.5);
    }
    if (kind == 2) {  // planks along the second axis
        float row = floor(uv.x * 4.0);
        float grain = noise(vec2(uv.x * 4.0, uv.y * 0.6 + row * 7.0) * vec2(1.0, 6.0));
        return (0.8 + 0.25 * hash(vec2(row, 3.0)) + 0.12 * grain) *
               mix(0.55, 1.0, seam(uv.x * 4.0, 0.04));
    }
    if (kind == 3) {  // bricks in running bond
        float y = uv.y * 4.0;
        float x = uv.x * 2.0 + 0.5 * floor(y);
        float mortar = min(seam(y, 0.06), seam(x, 0.04));
        float tint = 0.85 + 0.25 * hash(floor(vec2(x, y)));
        return mix(1.15, tint, mortar);
    }
    // tiles: slabs with thin dark joints and a little wear
    float joint = min(seam(uv.x, 0.025), seam(uv.y, 0.025));
    float tint = 0.9 + 0.15 * hash(floor(uv)) + 0.08 * (noise(uv * 6.0) - 0.5);
    return tint * mix(0.6, 1.0, joint);
}

float sunShadow(vec3 n, float ndl) {
    vec3 p = vWorld + n * uShadowOffset * (1.5 - ndl);
    vec3 s = (uSunViewProj * vec4(p, 1.0)).xyz * 0.5 + 0.5;
    if (any(lessThan(s, vec3(0.0))) || any(greaterThan(s, vec3(1.0)))) return 1.0;
    float t = uShadowTexel;
    float lit = texture(uShadowMap, s + vec3(-t, -t, 0.0)) + texture(uShadowMap, s + vec3(t, -t, 0.0)) +
                texture(uShadowMap, s + vec3(-t, t, 0.0)) + texture(uShadowMap, s + vec3(t, t, 0.0));
    lit *= 0.25;
    // Fade out towards the far edge of the covered slice instead of ending in a line.
    float fade = smoothstep(0.8, 1.0, length(vWorld - uCameraPos) / uShadowDistance);
    return mix(lit, 1.0, fade);
}

void main() {
    vec3 c = vColor.rgb;
    int kind = int(vLook.z + 0.5);
    vec3 n = normalize(vNormal);
    if (kind != 0) c *= pattern(kind, vWorld, n, vLook.w);
    if (vLook.x > 0.5) {
        float ndl = max(dot(n, -uLightDir), 0.0);
        float sun = ndl;
        if (uShadows == 1 && ndl > 0.0) sun *= 1.0 - uShadowStrength * (1.0 - sunShadow(n, ndl));
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        c *= uAmbient * ambient + (1.0 - uAmbient) * sun * uLightColor;
        if (vLook.y > 0.0) {  // an outline light, so a figure reads against any background
            vec3 v = normalize(uCameraPos - vWorld);
            float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
            c += vLook.y * rim * vec3(1.0, 0.93, 0.8);
        }
    }
    if (uFog == 1) {
        float dist = length(vWorld - uCameraPos);
        float f = clamp((uFogEnd - dist) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
        c = mix(uFogColor, c, f);
    }
    frag = vec4(pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)), vColor.a);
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

// The sky: one triangle over the screen at the far plane; every pixel works out the direction
// it looks along. Gradient from the horizon band up to the zenith, the sun's disc and glow, and
// the horizon's colour below it (the fog's colour, so far things melt into it).
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vNdc;
void main() {
    vNdc = aPos;
    gl_Position = vec4(aPos, 1.0, 1.0);
})";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
uniform float uSunCos;    // cosine of the disc's radius
out vec4 frag;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPos);
    float e = ray.y;
    vec3 c = mix(uHorizon, uZenith, pow(clamp(e * 2.5, 0.0, 1.0), 0.6));
    // A brighter band just above the horizon.
    c = mix(c, mix(uHorizon, vec3(1.0), 0.25), exp(-abs(e) * 18.0) * step(0.0, e) * 0.6);
    if (e < 0.0) c = uHorizon;
    float s = dot(ray, uSunDir);
    float disc = smoothstep(uSunCos, mix(uSunCos, 1.0, 0.3), s);
    float glow = pow(max(s, 0.0), 48.0) * 0.35 + pow(max(s, 0.0), 6.0) * 0.08;
    c += uSunColor * (disc * 2.5 + glow) * step(-0.02, e);
    frag = vec4(pow(c, vec3(1.0 / 2.2)), 1.0);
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
    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

inline constexpr const char* kLineFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPos;
out vec4 frag;
void main() {
    vec3 c = vColor.rgb;
    if (uFog == 1) {
        float dist = length(vWorld - uCameraPos);
        float f = clamp((uFogEnd - dist) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
        c = mix(uFogColor, c, f);
    }
    frag = vec4(pow(c, vec3(1.0 / 2.2)), vColor.a);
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
    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
    vStyle = aStyle;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
flat in vec4 vColor;
flat in vec2 vStyle;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPos;
uniform int uAdditive;
out vec4 frag;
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
    if (uFog == 1) {
        float dist = length(vWorld - uCameraPos);
        float f = clamp((uFogEnd - dist) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
        c = uAdditive == 1 ? c * f : mix(uFogColor, c, f);
    }
    c = pow(max(c, vec3(0.0)), vec3(1.0 / 2.2));
    frag = uAdditive == 1 ? vec4(c * a, 1.0) : vec4(c, a);
})";

}  // namespace rg::gl
