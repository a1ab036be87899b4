/*
 * Draws frames with OpenGL 3.3: each camera's meshes, sky, lines and particles go to a scene image
 * or straight to the window, and the interface quads go on top. A frame runs from BeginFrame
 * through DrawCamera calls in drawing order to DrawSprites; that call and ReadPixels both go
 * through FinishScene, which brings the scene image to the window. The passes share programs,
 * buffers and targets in the Gl struct, and they also share GL state, so a pass restores what the
 * next one counts on. The shadow map can outlive a frame. A current GL context is needed from
 * construction to destruction.
 */
#include "engine/render/GlRenderDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SceneShaders.h"

namespace rg {

namespace {

// Every quad of a frame sits in one buffer; its look travels with its vertices.
constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSize;
layout(location = 4) in vec3 aStyle;  // shape, fill method, fill amount
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
flat out vec2 vSize;
flat out vec3 vStyle;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSize = aSize;
    vStyle = aStyle;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// Shapes are distance fields over the quad, so corners and rings stay crisp at any size; the
// fill amount cuts the quad from the left (horizontal) or clockwise from the top (radial).
constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
flat in vec2 vSize;
flat in vec3 vStyle;
uniform sampler2D uTex;
out vec4 frag;
float box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int shape = int(vStyle.x + 0.5);
    int fill = int(vStyle.y + 0.5);
    float amount = vStyle.z;
    if (fill == 1 && vUv.x > amount) discard;
    if (fill == 2) {
        vec2 d = vUv - 0.5;
        float a = atan(d.x, d.y);
        if (a < 0.0) a += 6.2831853;
        if (a > amount * 6.2831853) discard;
    }
    vec4 c = vColor;
    if (shape == 4) {
        c *= texture(uTex, vUv);
    } else if (shape != 0) {
        vec2 p = (vUv - 0.5) * vSize;
        float half_ = 0.5 * min(vSize.x, vSize.y);
        float dist;
        if (shape == 1) dist = box(p, 0.5 * vSize, 0.25 * min(vSize.x, vSize.y));
        else if (shape == 2) dist = length(p) - half_;
        else dist = abs(length(p) - 0.8 * half_) - 0.2 * half_;
        c.a *= clamp(0.5 - dist, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;  // nothing to blend (the empty parts of texts and round shapes)
    frag = c;
})";

// Serves both the post-process pass and the edge smoother. The full-screen quad is already in clip
// space, so -1 maps to texture coordinate 0 and 1 maps to 1, and no matrix is needed.
constexpr const char* kPostVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() {
    vUv = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
})";

// The clamp repeats the edge pixels where the offset would read past the image. Alpha is written
// as 1, so only the red, green and blue of uColor have an effect.
constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec2 uOffset;
uniform vec4 uColor;
out vec4 frag;
void main() {
    frag = vec4(texture(uMainTex, clamp(vUv + uOffset, 0.0, 1.0)).rgb * uColor.rgb, 1.0);
})";

// The last step of a frame without multisampling: the scene image to the screen through a small
// edge smoother (luma of the corners finds an edge; two and then four taps along it blend it).
constexpr const char* kFxaaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec2 uTexel;
out vec4 frag;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uMainTex, vUv).rgb;
    float lm = luma(m);
    float nw = luma(texture(uMainTex, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float ne = luma(texture(uMainTex, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float sw = luma(texture(uMainTex, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float se = luma(texture(uMainTex, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.125)) {
        frag = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (texture(uMainTex, vUv - dir / 6.0).rgb + texture(uMainTex, vUv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uMainTex, vUv - dir * 0.5).rgb +
                               texture(uMainTex, vUv + dir * 0.5).rgb);
    float lb = luma(b);
    frag = vec4(lb < lo || lb > hi ? a : b, 1.0);
})";

// Returns a shader that the caller must delete. On failure the shader is deleted here before the
// throw, and the message carries up to 1023 characters of the driver's log, the last byte being
// kept for the terminator.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // While attached, a deleted shader is only marked; it goes away together with the program.
    // Deleting both here, after linking, leaves the program as the one name to keep track of, on
    // the failure path as well.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("shader does not link: ") + log);
    }
    return p;
}

/// One mesh instance as the scene shader reads it (locations 2-10).
struct Instance {
    // A matrix attribute takes one location per column: the model uses 2 to 5, the normal matrix 6
    // to 8, the colour 9 and the look 10. PointInstances sets them in this order.
    Mat4 model;
    glm::mat3 normal;
    Vec4 color;
    Vec4 look;  // lit, rim strength, surface pattern, pattern tile size
};
// 16 + 9 + 4 + 4 = 33 floats, or 132 bytes. PointInstances steps from column to column by
// sizeof(Vec4) and sizeof(Vec3), which is right only while the matrices have no padding between
// columns.
static_assert(sizeof(Instance) == 33 * sizeof(float), "instances are packed floats");

/// One quad corner as the sprite shader reads it.
struct SpriteVertex {
    // In window pixels with the origin at the lower left: the vertex shader divides by uScreen and
    // maps (0, 0) to the clip corner (-1, -1).
    Vec2 position;
    Vec2 uv;
    Vec4 color;
    Vec2 size;
    Vec3 style;  // shape, fill method, fill amount
};
// 2 + 2 + 4 + 2 + 3 = 13 floats. The colour, size and style are repeated on all six vertices of a
// quad, which lets quads of different looks share one draw call.
static_assert(sizeof(SpriteVertex) == 13 * sizeof(float), "sprite vertices are packed floats");

struct LineVertex {
    Vec3 position;
    Vec4 color;
};

struct ParticleVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
    Vec2 style;  // shape, share of life
};

constexpr GLuint kInstanceLocation = 2;
// Mesh kinds index arrays of this length directly, so a PrimitiveType with a value of 6 or more
// needs this raised first.
constexpr size_t kMeshKinds = 6;
// Counts on Tiles being the last pattern. A pattern added after it would get no compiled program
// and would index past the end of the scene table and the batch counts.
constexpr size_t kPatterns = static_cast<size_t>(SurfacePattern::Tiles) + 1;

// Records the pointer in the bound vertex array, together with the buffer bound to GL_ARRAY_BUFFER
// at that moment. Both must be bound before the call; binding another buffer later does not change
// an attribute already set.
void FloatAttribute(GLuint location, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
}

/// Point the instance attributes of the bound mesh array at instance `first` of the bound
/// instance buffer.
void PointInstances(size_t first) {
    // OpenGL 3.3 has no instanced draw that starts at a given instance, so the start is moved by
    // shifting the attribute pointers instead. Instance 10 begins at byte 1320, and the draw that
    // follows counts from there.
    const size_t base = first * sizeof(Instance);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint col = 0; col < 4; ++col) {
        FloatAttribute(kInstanceLocation + col, 4, stride,
                       base + offsetof(Instance, model) + col * sizeof(Vec4));
    }
    for (GLuint col = 0; col < 3; ++col) {
        FloatAttribute(kInstanceLocation + 4 + col, 3, stride,
                       base + offsetof(Instance, normal) + col * sizeof(Vec3));
    }
    FloatAttribute(kInstanceLocation + 7, 4, stride, base + offsetof(Instance, color));
    FloatAttribute(kInstanceLocation + 8, 4, stride, base + offsetof(Instance, look));
}

Instance MakeInstance(const MeshDraw& m) {
    // Normals need the inverse transpose of the linear part: stretching x by 2 must halve a
    // normal's x to keep it at right angles to the surface. The inverse exists only for a non-zero
    // determinant, which DrawMeshes checks before it calls this.
    const glm::mat3 linear(m.model);
    return {m.model, glm::transpose(glm::inverse(linear)),
            Vec4(m.color.r, m.color.g, m.color.b, m.color.a),
            Vec4(m.shader == MaterialShader::Lit ? 1.0f : 0.0f, m.rim,
                 float(static_cast<int>(m.pattern)), m.patternScale)};
}

/// One primitive's vertices and the array that draws its instances.
struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indices = 0;
};

/// Upload `mesh` (positions, and normals unless it was welded without them) with its instance
/// attributes read from `instances`. Drawn by index, so a corner that triangles share runs the
/// vertex shader once (a software rasteriser shades every vertex it is handed).
MeshBuffers MakeMeshBuffers(const IndexedMesh& mesh, GLuint instances) {
    const bool normals = !mesh.normals.empty();
    // 24 bytes per vertex with normals, 12 without. The same choice decides below whether
    // attribute 1 is enabled, so the two must stay in step.
    const GLsizei stride = (normals ? 6 : 3) * sizeof(float);
    std::vector<float> data;
    data.reserve(mesh.positions.size() * 6);
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        const Vec3& p = mesh.positions[v];
        data.insert(data.end(), {p.x, p.y, p.z});
        if (normals) {
            const Vec3& n = mesh.normals[v];
            data.insert(data.end(), {n.x, n.y, n.z});
        }
    }
    MeshBuffers b;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ebo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    FloatAttribute(0, 3, stride, 0);
    if (normals) {
        FloatAttribute(1, 3, stride, 3 * sizeof(float));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);  // kept by the vertex array
    // Indices are 16 bits wide, matching GL_UNSIGNED_SHORT in the draw calls, so a welded mesh can
    // have at most 65536 vertices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // The instance buffer may still be empty here. The call enables the attributes and ties them
    // to `instances`; each draw points them again at its own first instance.
    PointInstances(0);
    for (GLuint l = kInstanceLocation; l < kInstanceLocation + 9; ++l) {  // through iLook
        // A divisor of 1 moves the attribute on once per instance rather than once per vertex. The
        // vertex array remembers it, so PointInstances need not set it again.
        glVertexAttribDivisor(l, 1);
    }
    b.indices = static_cast<GLsizei>(mesh.indices.size());
    return b;
}

/// A colour as linear light (the shaders' space).
Vec3 Linear(const Color& c) {
    return Vec3(c.r, c.g, c.b) * Vec3(c.r, c.g, c.b);  // the shaders' gamma of 2
}

/// A tint of `c` at unit brightness, `amount` of the way from white.
Vec3 Tint(const Color& c, float amount) {
    const Vec3 l = Linear(c);
    // The floor of 0.02 keeps black from dividing by zero, and the cap of 2.5 keeps deep colours
    // in bounds. Pure blue has a luma of 0.0722, so its blue of about 13.9 is cut to 2.5, and with
    // an amount of 0.3 the tint is (0.7, 0.7, 1.45). A grey gives plain white.
    const float luma = std::max(glm::dot(l, Vec3(0.2126f, 0.7152f, 0.0722f)), 0.02f);
    return glm::mix(Vec3(1), glm::min(l / luma, Vec3(2.5f)), amount);
}

}  // namespace

// The struct does not free its GL names; the device's destructor does. Names start at 0, which GL
// ignores when asked to delete it, so targets that were never needed take no special handling
// there.
struct GlRenderDevice::Gl {
    GLuint line = 0, sprite = 0, post = 0, shadow = 0, sky = 0, particle = 0, fxaa = 0;
    GLint fxaaMainTex = -1, fxaaTexel = -1;
    GLuint particleVao = 0, particleVbo = 0;  // every particle of a camera, refilled per camera
    std::vector<ParticleVertex> particleVertices;
    struct ParticleUniforms {
        GLint viewProj, fog, fogColor, fogStart, fogEnd, cameraPos, additive;
    } particleU{};
    std::array<MeshBuffers, kMeshKinds> meshes{};
    std::array<MeshBuffers, kMeshKinds> casterMeshes{};  // coarser, for the sun's depth pass
    GLuint instanceVbo = 0;               // every mesh instance of a camera, refilled per camera
    GLuint lineVao = 0, lineVbo = 0;      // every line of a camera, refilled per camera
    GLuint spriteVao = 0, spriteVbo = 0;  // every interface quad, refilled when they change
    GLuint quadVao = 0, quadVbo = 0;      // full-screen quad of the post-process pass
    GLuint white = 0;                     // 1 x 1 white texture for untextured sprites
    // The frame's scene image (multisampled when the driver can), its resolved copy (read by
    // post-process passes and put on screen), and the sun's depth map.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint sceneTexture = 0;  // the colour image itself when it is not multisampled
    GLuint resolvedFbo = 0, resolvedColor = 0;
    int resolvedWidth = 0, resolvedHeight = 0;
    // Chosen by OpenScene at the frame's first camera and read by ResolveScene, DrawCamera and
    // FinishScene, which must all agree on where the scene is.
    bool direct = true;     // this frame draws straight to the screen
    bool smooth = false;    // this frame's single-sample image is smoothed on the way out
    bool software = false;  // the driver rasterises on the CPU
    int sceneWidth = 0, sceneHeight = 0, sceneSamples = 0;
    int maxSamples = 1;
    bool sceneOpen = false;  // the scene image of this frame holds drawing not yet on screen
    GLuint shadowFbo = 0, shadowMap = 0;
    // Zero until the first shadow pass. DrawShadowMap clamps its size to at least 256, so the
    // first comparison always differs and creates the map.
    int shadowSize = 0;
    bool shadowReady = false;  // the map holds casters (drawn this frame or for it)
    // The matrix the current map was drawn with, not that of the camera being drawn: lookups must
    // use the same projection that filled the map, even if that was done ahead of the frame.
    Mat4 sunViewProj{1};
    std::vector<Instance> casterInstances;
    GLuint casterVbo = 0;

    // Uniform locations, looked up once.
    struct SceneUniforms {
        GLint viewProj, lightDir, lightColor, ambient, skyAmbient, groundAmbient, fog, fogColor,
            fogStart, fogEnd, cameraPos, shadowMap, sunViewProj, shadowTexel, shadowOffset,
            shadowStrength, shadowDistance;
    };
    struct SceneProgram {
        GLuint program = 0;
        SceneUniforms u{};
    };
    // The mesh shader for each surface pattern, without and with the sun's shadow.
    std::array<std::array<SceneProgram, 2>, kPatterns> scene{};
    GLint shadowViewProj = -1;
    struct SkyUniforms {
        GLint invViewProj, cameraPos, zenith, horizon, sunDir, sunColor, sunCos;
    } skyU{};
    struct LineUniforms {
        GLint viewProj, fog, fogColor, fogStart, fogEnd, cameraPos;
    } lineU{};
    struct SpriteUniforms {
        GLint screen, tex;
    } spriteU{};
    struct PostUniforms {
        GLint mainTex, offset, color;
    } postU{};

    // Scratch kept frame to frame.
    std::vector<Instance> instances;
    // Pairs compare by distance and then by index, so meshes at equal distance come out in the
    // same order each time.
    std::vector<std::pair<float, size_t>> order;  // opaque meshes by distance
    std::vector<LineVertex> lineVertices;
    std::vector<SpriteVertex> spriteVertices;
    struct SpriteRun {
        // A stretch of neighbouring quads with one texture. `first` and `count` are in vertices,
        // six for each quad.
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    std::vector<SpriteRun> spriteRuns;
    // A full copy rather than a hash, so DrawSprites can compare element by element and skip the
    // upload when nothing changed.
    std::vector<SpriteDraw> uploadedSprites;  // what the sprite buffer holds
    bool spritesUploaded = false;
};

namespace {

/// A batch of instances of one surface pattern and mesh drawn with one winding.
struct Batch {
    size_t key;  // see BatchKey
    size_t first;
    size_t count;
};

size_t BatchKey(const MeshDraw& m, bool mirrored) {
    // Packs three choices into one number. Pattern 1, mesh 2, mirrored gives (1 * 6 + 2) * 2 + 1 =
    // 17; DrawMeshes takes it apart again as 17 / 12 = 1, 17 / 2 % 6 = 2 and 17 % 2 = 1. A change
    // here must be matched there.
    return (static_cast<size_t>(m.pattern) * kMeshKinds + static_cast<size_t>(m.mesh)) * 2 +
           (mirrored ? 1 : 0);
}

/// Set the fog and the eye of a program whose uniforms `u` name them (meshes, particles, lines).
template <typename Uniforms>
void SetFogUniforms(const Uniforms& u, const RenderSettings& settings, const Vec3& eye) {
    // glUniform calls write to the program in use, so the caller must have selected the program
    // that `u` was looked up from.
    glUniform1i(u.fog, settings.fog ? 1 : 0);
    glUniform3fv(u.fogColor, 1, glm::value_ptr(Linear(settings.effectiveFogColor())));
    glUniform1f(u.fogStart, settings.fogStart);
    glUniform1f(u.fogEnd, settings.fogEnd);
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(eye));
}

}  // namespace

// Builds the programs, vertex layouts and meshes that last as long as the device. Scene and shadow
// targets are left until a frame asks for them, because their sizes depend on the window and the
// settings. A shader that fails to build ends construction with a runtime_error.
GlRenderDevice::GlRenderDevice() : gl_(std::make_unique<Gl>()) {
    const auto fragment = [](const std::string& head, const char* body) {
        // The head has to come first: GLSL accepts nothing but comments and white space before
        // #version.
        return head + gl::kFragmentLibrary + body;
    };
    gl_->line = Link(gl::kLineVertex, fragment(gl::kSceneVersion, gl::kLineFragment).c_str());
    gl_->shadow = Link(gl::kShadowVertex, gl::kShadowFragment);
    gl_->sky = Link(gl::kSkyVertex, gl::kSkyFragment);
    gl_->particle =
        Link(gl::kParticleVertex, fragment(gl::kSceneVersion, gl::kParticleFragment).c_str());
    gl_->fxaa = Link(kPostVertex, kFxaaFragment);
    gl_->fxaaMainTex = glGetUniformLocation(gl_->fxaa, "uMainTex");
    gl_->fxaaTexel = glGetUniformLocation(gl_->fxaa, "uTexel");
    gl_->sprite = Link(kSpriteVertex, kSpriteFragment);
    gl_->post = Link(kPostVertex, kPostFragment);
    const auto at = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    for (size_t pattern = 0; pattern < kPatterns; ++pattern) {
        // Pattern and shadow use are compiled in as constants, giving two programs per pattern, so
        // the choice is made per draw instead of per pixel.
        for (size_t shadows = 0; shadows < 2; ++shadows) {
            const std::string defines = std::string(gl::kSceneVersion) + "#define PATTERN " +
                                        std::to_string(pattern) + "\n#define SHADOWS " +
                                        std::to_string(shadows) + "\n";
            const GLuint sp = Link((defines + gl::kSceneVertex).c_str(),
                                   fragment(defines, gl::kSceneFragment).c_str());
            // The values are matched by position, so their order must follow the members of
            // SceneUniforms. A uniform that a variant does not use is looked up as -1, and GL
            // ignores writes to that location.
            gl_->scene[pattern][shadows] = {
                sp,
                {at(sp, "uViewProj"), at(sp, "uLightDir"), at(sp, "uLightColor"),
                 at(sp, "uAmbient"), at(sp, "uSkyAmbient"), at(sp, "uGroundAmbient"),
                 at(sp, "uFog"), at(sp, "uFogColor"), at(sp, "uFogStart"), at(sp, "uFogEnd"),
                 at(sp, "uCameraPos"), at(sp, "uShadowMap"), at(sp, "uSunViewProj"),
                 at(sp, "uShadowTexel"), at(sp, "uShadowOffset"), at(sp, "uShadowStrength"),
                 at(sp, "uShadowDistance")}};
        }
    }
    gl_->shadowViewProj = at(gl_->shadow, "uViewProj");
    const GLuint kp = gl_->sky;
    gl_->skyU = {at(kp, "uInvViewProj"), at(kp, "uCameraPos"), at(kp, "uZenith"),
                 at(kp, "uHorizon"),     at(kp, "uSunDir"),    at(kp, "uSunColor"),
                 at(kp, "uSunCos")};
    const GLuint pp = gl_->particle;
    gl_->particleU = {at(pp, "uViewProj"), at(pp, "uFog"),    at(pp, "uFogColor"),
                      at(pp, "uFogStart"), at(pp, "uFogEnd"), at(pp, "uCameraPos"),
                      at(pp, "uAdditive")};
    glGetIntegerv(GL_MAX_SAMPLES, &gl_->maxSamples);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null on error, and a std::string cannot be built from that.
    const std::string name = renderer ? renderer : "";
    // Rasterisers that run on the CPU are known by name. The flag turns multisampling and edge
    // smoothing off in SamplesFor and OpenScene unless the settings ask for them there too.
    gl_->software = name.find("llvmpipe") != std::string::npos ||
                    name.find("softpipe") != std::string::npos ||
                    name.find("SwiftShader") != std::string::npos;
    const GLuint lp = gl_->line;
    gl_->lineU = {at(lp, "uViewProj"), at(lp, "uFog"),    at(lp, "uFogColor"),
                  at(lp, "uFogStart"), at(lp, "uFogEnd"), at(lp, "uCameraPos")};
    gl_->spriteU = {at(gl_->sprite, "uScreen"), at(gl_->sprite, "uTex")};
    gl_->postU = {at(gl_->post, "uMainTex"), at(gl_->post, "uOffset"), at(gl_->post, "uColor")};

    // Both instance buffers must exist before the loop, since MakeMeshBuffers ties each mesh's
    // instance attributes to one of them.
    glGenBuffers(1, &gl_->instanceVbo);
    glGenBuffers(1, &gl_->casterVbo);
    for (size_t i = 0; i < kMeshKinds; ++i) {
        const auto type = static_cast<PrimitiveType>(i);
        gl_->meshes[i] =
            MakeMeshBuffers(Weld(MakePrimitive(type), WeldBy::PositionAndNormal), gl_->instanceVbo);
        // The depth pass reads positions only, so corners with different normals merge too.
        gl_->casterMeshes[i] = MakeMeshBuffers(
            Weld(MakePrimitive(type, MeshDetail::Coarse), WeldBy::Position), gl_->casterVbo);
    }

    glGenVertexArrays(1, &gl_->lineVao);
    glGenBuffers(1, &gl_->lineVbo);
    // The buffers for lines, particles and sprites have no storage yet. The vertex array records
    // the buffer's name and the offsets, and refilling the same buffer with glBufferData later
    // leaves that link intact.
    glBindVertexArray(gl_->lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->lineVbo);
    FloatAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    FloatAttribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, color));

    glGenVertexArrays(1, &gl_->particleVao);
    glGenBuffers(1, &gl_->particleVbo);
    glBindVertexArray(gl_->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->particleVbo);
    FloatAttribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
    FloatAttribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
    FloatAttribute(2, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
    FloatAttribute(3, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, style));

    glGenVertexArrays(1, &gl_->spriteVao);
    glGenBuffers(1, &gl_->spriteVbo);
    glBindVertexArray(gl_->spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->spriteVbo);
    FloatAttribute(0, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    FloatAttribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
    FloatAttribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
    FloatAttribute(3, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, size));
    FloatAttribute(4, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, style));

    // Two triangles that cover clip space from -1 to 1, six vertices of two floats. The sky,
    // post-process and smoothing passes all draw this quad.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &gl_->quadVao);
    glGenBuffers(1, &gl_->quadVbo);
    glBindVertexArray(gl_->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 2 * sizeof(float), 0);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // UploadSprites puts this in for sprites without a texture, so untextured quads share one
    // texture name and can fall into one run.
    gl_->white = CreateTexture(1, 1, white);
}

// Needs the context that was current at construction, or one sharing with it. Textures handed out
// by CreateTexture are not tracked, apart from the white one, so their owners must release them
// through DestroyTexture.
GlRenderDevice::~GlRenderDevice() {
    for (auto* set : {&gl_->meshes, &gl_->casterMeshes}) {
        for (auto& b : *set) {
            glDeleteBuffers(1, &b.vbo);
            glDeleteBuffers(1, &b.ebo);
            glDeleteVertexArrays(1, &b.vao);
        }
    }
    for (GLuint* vbo : {&gl_->instanceVbo, &gl_->casterVbo, &gl_->lineVbo, &gl_->spriteVbo,
                        &gl_->quadVbo, &gl_->particleVbo}) {
        glDeleteBuffers(1, vbo);
    }
    for (GLuint* vao : {&gl_->lineVao, &gl_->spriteVao, &gl_->quadVao, &gl_->particleVao}) {
        glDeleteVertexArrays(1, vao);
    }
    glDeleteTextures(1, &gl_->white);
    glDeleteRenderbuffers(1, &gl_->sceneColor);
    glDeleteTextures(1, &gl_->sceneTexture);
    glDeleteRenderbuffers(1, &gl_->sceneDepth);
    glDeleteFramebuffers(1, &gl_->sceneFbo);
    glDeleteTextures(1, &gl_->resolvedColor);
    glDeleteFramebuffers(1, &gl_->resolvedFbo);
    glDeleteTextures(1, &gl_->shadowMap);
    glDeleteFramebuffers(1, &gl_->shadowFbo);
    for (GLuint program :
         {gl_->line, gl_->sprite, gl_->post, gl_->shadow, gl_->sky, gl_->particle, gl_->fxaa}) {
        glDeleteProgram(program);
    }
    for (const auto& variants : gl_->scene) {
        for (const auto& v : variants) {
            glDeleteProgram(v.program);
        }
    }
}

void GlRenderDevice::BeginFrame(int width, int height) {
    if (width != width_ || height != height_) {
        gl_->spritesUploaded = false;  // the quads' screen positions may read differently
    }
    width_ = width;
    height_ = height;
    // Clears the counts of the last frame, along with those of a shadow map drawn ahead before
    // this call.
    stats_ = {};
    // A scene that was not finished is dropped rather than shown. shadowReady is left alone on
    // purpose, so that a map drawn ahead still serves this frame.
    gl_->sceneOpen = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void GlRenderDevice::SetRenderScale(float scale) {
    // A request of 0.3 becomes 0.5 and one of 2 becomes 1, so the scene image is never larger than
    // the window.
    renderScale_ = std::clamp(scale, 0.5f, 1.0f);
}

void GlRenderDevice::EnsureSceneTarget(int samples) {
    const int width = SceneWidth(), height = SceneHeight();
    samples = std::clamp(samples, 1, std::max(gl_->maxSamples, 1));
    // The targets are kept from frame to frame and rebuilt only when the size or the sample count
    // changes, since allocating them is costly.
    if (gl_->sceneFbo && gl_->sceneWidth == width && gl_->sceneHeight == height &&
        gl_->sceneSamples == samples) {
        return;
    }
    if (!gl_->sceneFbo) {
        glGenFramebuffers(1, &gl_->sceneFbo);
        glGenRenderbuffers(1, &gl_->sceneColor);
        glGenRenderbuffers(1, &gl_->sceneDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, gl_->sceneDepth);
    // Colour and depth must have the same number of samples or the framebuffer is incomplete. The
    // single-sample path attaches a plain texture, so depth asks for 0 samples there, not 1.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->sceneFbo);
    // A multisampled image goes into a renderbuffer, which is only ever resolved. A single-sample
    // one goes into a texture, because the edge smoother has to read it. Attaching either replaces
    // the other at the same attachment point.
    if (samples > 1) {
        glBindRenderbuffer(GL_RENDERBUFFER, gl_->sceneColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  gl_->sceneColor);
    } else {
        if (!gl_->sceneTexture) {
            glGenTextures(1, &gl_->sceneTexture);
        }
        glBindTexture(GL_TEXTURE_2D, gl_->sceneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would read as
        // incomplete. Linear filtering also gives the smoother its taps between pixels and
        // stretches a smaller scene softly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               gl_->sceneTexture, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              gl_->sceneDepth);

    gl_->sceneWidth = width;
    gl_->sceneHeight = height;
    gl_->sceneSamples = samples;
}

// Holds colour only, since depth is not copied out of the scene. It is made when a multisampled
// frame is finished or a post-process pass runs, so frames that need neither do not pay for it.
void GlRenderDevice::EnsureResolvedTarget() {
    const int width = SceneWidth(), height = SceneHeight();
    if (gl_->resolvedFbo && gl_->resolvedWidth == width && gl_->resolvedHeight == height) {
        return;
    }
    if (!gl_->resolvedFbo) {
        glGenFramebuffers(1, &gl_->resolvedFbo);
        glGenTextures(1, &gl_->resolvedColor);
    }
    glBindTexture(GL_TEXTURE_2D, gl_->resolvedColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->resolvedFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl_->resolvedColor,
                           0);
    gl_->resolvedWidth = width;
    gl_->resolvedHeight = height;
}

int GlRenderDevice::SamplesFor(const RenderSettings& settings) const {
    if (gl_->software && !settings.antiAliasInSoftware) {
        return 1;
    }
    // A request of 8 on a driver that allows 4 gives 4, and a request of 0 gives 1. The inner max
    // keeps the clamp's range in order should the driver report 0.
    return std::clamp(settings.msaaSamples, 1, std::max(gl_->maxSamples, 1));
}

// The first camera of a frame decides where the scene goes, and the cameras after it draw into the
// same place even if their settings differ; otherwise their images could not build on one another.
void GlRenderDevice::OpenScene(const RenderSettings& settings) {
    if (!gl_->sceneOpen) {
        const int samples = SamplesFor(settings);
        const bool fxaa = settings.fxaa && (!gl_->software || settings.antiAliasInSoftware);
        // Without smoothing or scaling the cameras draw straight to the screen, as cheap as it
        // gets.
        const bool scaled = SceneWidth() != width_ || SceneHeight() != height_;
        // Drawing straight to the window saves an image and a copy, but it works only at full size
        // with one sample and no smoothing pass to read the result.
        gl_->direct = samples <= 1 && !fxaa && !scaled;
        gl_->smooth = fxaa;
        if (!gl_->direct) {
            EnsureSceneTarget(samples);
        }
        gl_->sceneOpen = true;
    }
    // Bound again for each camera, because a shadow pass or the post-process step of the camera
    // before leaves another framebuffer or viewport set.
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->direct ? 0 : gl_->sceneFbo);
    glViewport(0, 0, SceneWidth(), SceneHeight());
}

void GlRenderDevice::ResolveScene() {
    EnsureResolvedTarget();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->direct ? 0 : gl_->sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl_->resolvedFbo);
    // Source and destination are the same size, as OpenGL requires when a multisampled image is
    // resolved; stretching to the window is a second copy in FinishScene. The read and draw
    // bindings are left apart, so callers must bind a framebuffer before they draw.
    glBlitFramebuffer(0, 0, SceneWidth(), SceneHeight(), 0, 0, SceneWidth(), SceneHeight(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlRenderDevice::FinishScene() {
    if (!gl_->sceneOpen) {
        return;
    }
    // Cleared first, so a second call in the same frame returns at once. DrawSprites followed by
    // ReadPixels therefore does not copy the scene over the interface.
    gl_->sceneOpen = false;
    if (gl_->direct) {
        return;  // already on screen
    }
    const bool scaled = SceneWidth() != width_ || SceneHeight() != height_;
    // Three ways out: a multisampled image is resolved and copied, a single-sample one without
    // smoothing is copied directly, and the rest goes through the smoothing shader below.
    // Multisampling takes precedence, so the smoother does not run on top of it.
    if (gl_->sceneSamples > 1 || !gl_->smooth) {
        // Multisampled pixels resolve into one image first; the image goes on screen as it is,
        // or stretched over it when the scene is drawn at a share of the window's size.
        GLuint from = gl_->sceneFbo;
        if (gl_->sceneSamples > 1) {
            ResolveScene();
            from = gl_->resolvedFbo;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, SceneWidth(), SceneHeight(), 0, 0, width_, height_,
                          GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // One sample a pixel: the image goes on screen (stretched if need be) through the edge
    // smoother.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport may still be that of a smaller scene image; the quad has to fill the whole
    // window.
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(gl_->fxaa);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_->sceneTexture);
    glUniform1i(gl_->fxaaMainTex, 0);
    // The step is one pixel of the scene image, not of the window, because the shader looks for
    // edges between neighbouring pixels of the image it reads.
    glUniform2f(gl_->fxaaTexel, 1.0f / float(SceneWidth()), 1.0f / float(SceneHeight()));
    glBindVertexArray(gl_->quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

void GlRenderDevice::DrawShadowMapAhead(const Mat4& sunViewProjection,
                                        std::span<const MeshDraw> casters,
                                        const RenderSettings& settings) {
    if (casters.empty()) {
        // Without casters the old map would go on throwing last frame's shadows, so it is marked
        // unusable instead of being cleared.
        gl_->shadowReady = false;
        return;
    }
    DrawShadowMap(sunViewProjection, casters, settings);
    glFlush();  // start filling it now, beside the next frame's update
}

void GlRenderDevice::DropShadowMap() {
    // Keeps the texture and framebuffer for reuse; the scene is drawn with the programs without
    // shadows until the next map is filled.
    gl_->shadowReady = false;
}

void GlRenderDevice::DrawShadowMap(const Mat4& sunViewProjection, std::span<const MeshDraw> casters,
                                   const RenderSettings& settings) {
    // A requested size of 100 becomes 256 and one of 8192 becomes 4096. The clamped value is what
    // is compared and stored, so an out-of-range setting does not rebuild the map on each call.
    const int size = std::clamp(settings.shadows.mapSize, 256, 4096);
    if (gl_->shadowSize != size) {
        if (!gl_->shadowFbo) {
            glGenFramebuffers(1, &gl_->shadowFbo);
            glGenTextures(1, &gl_->shadowMap);
        }
        glBindTexture(GL_TEXTURE_2D, gl_->shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // Comparing lookups with linear filtering: each tap is already a 2 x 2 blend.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, gl_->shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, gl_->shadowMap,
                               0);
        // The framebuffer has depth and no colour. With the default draw and read buffers OpenGL
        // 3.3 would call it incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        gl_->shadowSize = size;
    }
    // Casters by mesh, one draw each. Closed shapes put only their far side in the map: the
    // same outline as the near side, half the depth writes, and the lit side never compares
    // against its own depth. A plane has no far side, so it draws both faces.
    std::array<size_t, kMeshKinds> counts{};
    // A counting sort by mesh kind. Counts of {3, 0, 2, 0, 0, 0} give starts of {0, 3, 3, 5, 5,
    // 5}, and each caster is written straight to its place without comparisons.
    for (const MeshDraw& m : casters) {
        ++counts[static_cast<size_t>(m.mesh)];
    }
    std::array<size_t, kMeshKinds> next{};
    for (size_t k = 1; k < kMeshKinds; ++k) {
        next[k] = next[k - 1] + counts[k - 1];
    }
    // Copied before the fill, which moves `next` on to the end of each group; the draws below
    // still need the starts.
    const std::array<size_t, kMeshKinds> first = next;
    auto& instances = gl_->casterInstances;
    instances.resize(casters.size());
    for (const MeshDraw& m : casters) {
        instances[next[static_cast<size_t>(m.mesh)]++] = MakeInstance(m);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->shadowFbo);
    glViewport(0, 0, size, size);
    // glClear obeys the depth mask, so with the mask off the old map would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Which side counts as the front also depends on glFrontFace, which DrawMeshes puts back to
    // GL_CCW when it is done.
    glCullFace(GL_FRONT);
    // Slope-scaled offset keeps lit faces from shadowing themselves (acne) without the shadow
    // coming loose from its caster.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(gl_->shadow);
    glUniformMatrix4fv(gl_->shadowViewProj, 1, GL_FALSE, glm::value_ptr(sunViewProjection));
    // Stays bound through the loop, as PointInstances reads from the buffer bound here. Binding a
    // vertex array does not disturb this binding.
    glBindBuffer(GL_ARRAY_BUFFER, gl_->casterVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    for (size_t k = 0; k < kMeshKinds; ++k) {
        if (!counts[k]) {
            continue;
        }
        const auto& mesh = gl_->casterMeshes[k];
        if (static_cast<PrimitiveType>(k) == PrimitiveType::Plane) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        glBindVertexArray(mesh.vao);
        PointInstances(first[k]);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indices, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(counts[k]));
        ++stats_.drawCalls;
    }
    // The offset and the culled side are put back, since the scene passes would otherwise shift
    // their depths or drop the wrong faces.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindVertexArray(0);
    stats_.shadowCasters += static_cast<int>(instances.size());
    // Saved with the map so SetSceneUniforms can hand the shaders the matrix that matches its
    // contents.
    gl_->sunViewProj = sunViewProjection;
    gl_->shadowReady = true;
}

void GlRenderDevice::DrawCamera(const CameraView& view, std::span<const MeshDraw> meshes,
                                std::span<const LineDraw> lines, const RenderSettings& settings) {
    ++stats_.cameras;
    // A camera without casters of its own leaves the present map alone, so one filled by
    // DrawShadowMapAhead or for an earlier camera stays in use. The pass comes before OpenScene
    // because it changes the framebuffer and viewport.
    if (!view.shadowCasters.empty() && settings.shadows.enabled) {
        DrawShadowMap(view.sunViewProjection, view.shadowCasters, settings);
    }
    OpenScene(settings);
    DrawScene(view, meshes, lines, settings);
    if (!view.post) {
        return;
    }
    // The image so far (earlier cameras included) drawn back over itself through the material.
    ++stats_.postPasses;
    // A texture cannot be read while it is being drawn into, so the pass reads from a copy. This
    // is needed even with one sample, and also when the scene goes straight to the window.
    ResolveScene();
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->direct ? 0 : gl_->sceneFbo);
    // The quad replaces each pixel: it must not be tested against the scene's depth, blended with
    // the old image or culled for its winding.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(gl_->post);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_->resolvedColor);
    glUniform1i(gl_->postU.mainTex, 0);
    glUniform2f(gl_->postU.offset, view.post->GetFloat("_offsetX"),
                view.post->GetFloat("_offsetY"));
    const Color& c = view.post->color();
    glUniform4f(gl_->postU.color, c.r, c.g, c.b, c.a);
    glBindVertexArray(gl_->quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

void GlRenderDevice::DrawSky(const CameraView& view, const RenderSettings& settings) {
    // At the far plane where nothing was drawn (the depth clears to the far plane).
    const SkySettings& sky = settings.sky;
    glEnable(GL_DEPTH_TEST);
    // Both the cleared depth and the sky lie at the far plane, so the usual GL_LESS would reject
    // the sky everywhere. Equal depths pass here, and pixels with something nearer are skipped
    // before shading.
    glDepthFunc(GL_LEQUAL);
    // The sky leaves the depth buffer as it is, so what is drawn later is tested against the
    // meshes alone.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(gl_->sky);
    const auto& u = gl_->skyU;
    // Undoes projection and view together, which lets the sky shader turn a point on the screen
    // back into a direction in the world.
    const Mat4 inv = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(u.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(view.position));
    glUniform3fv(u.zenith, 1, glm::value_ptr(Linear(sky.zenith)));
    glUniform3fv(u.horizon, 1, glm::value_ptr(Linear(sky.horizon)));
    // lightDirection is the way the light travels, so the sun lies the opposite way. The setting
    // must not be a zero vector, which has no direction to normalise.
    glUniform3fv(u.sunDir, 1, glm::value_ptr(-glm::normalize(settings.lightDirection)));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(Linear(settings.lightColor)));
    glUniform1f(u.sunCos, std::cos(sky.sunSize));
    glBindVertexArray(gl_->quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
    // Depth writes, the depth test and blending return to what DrawScene had set. Culling stays
    // off and the sky's program stays selected, so DrawMeshes has to restore those two itself.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
}

void GlRenderDevice::DrawScene(const CameraView& view, std::span<const MeshDraw> meshes,
                               std::span<const LineDraw> lines, const RenderSettings& settings) {
    // Stays 0 for ClearFlags::Nothing, and then the camera draws over both the colour and the
    // depth of those before it. DepthOnly keeps the picture but lets this camera draw over all of
    // it.
    GLbitfield clear = 0;
    if (view.clear == ClearFlags::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (view.clear == ClearFlags::DepthOnly) {
        clear = GL_DEPTH_BUFFER_BIT;
    }
    // Has to come before the clear, as a depth clear does nothing while depth writes are off.
    glDepthMask(GL_TRUE);
    if (clear) {
        glClear(clear);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Mat4 viewProj = view.projection * view.view;

    // The sky stands in for the background colour, so only a camera that clears its colour gets
    // one; on an overlay camera it would paint over the earlier image.
    const bool sky = view.clear == ClearFlags::SolidColor && settings.sky.enabled;
    if (!meshes.empty()) {
        // With meshes, the sky has to go between the opaque and the see-through ones, so
        // DrawMeshes draws it at the right moment. Without any, it is drawn directly.
        DrawMeshes(view, viewProj, meshes, settings, sky);
    } else if (sky) {
        DrawSky(view, settings);
    }
    if (!lines.empty()) {
        DrawLines(view, viewProj, lines, settings);
    }
    // Particles come last: they test against the depth of everything before them but do not write
    // their own.
    if (!view.particles.empty()) {
        DrawParticles(view, viewProj, settings);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderDevice::DrawParticles(const CameraView& view, const Mat4& viewProj,
                                   const RenderSettings& settings) {
    // Quads turned to the camera; a spark is stretched along its flight as seen on screen.
    const Mat4 toWorld = glm::inverse(view.view);
    // The columns of the inverse view matrix are the camera's axes in the world. View space looks
    // down -z, so forward is the third column negated.
    const Vec3 right = glm::normalize(Vec3(toWorld[0]));
    const Vec3 up = glm::normalize(Vec3(toWorld[1]));
    const Vec3 forward = -glm::normalize(Vec3(toWorld[2]));
    auto& v = gl_->particleVertices;
    v.clear();
    // The index where additive particles start, or the full count if there are none. Everything
    // from there on is drawn additively in one call, so the caller must place the alpha-blended
    // particles first.
    size_t firstAdditive = view.particles.size();
    for (size_t i = 0; i < view.particles.size(); ++i) {
        const ParticleDraw& p = view.particles[i];
        if (p.blend == ParticleBlend::Additive && firstAdditive == view.particles.size()) {
            firstAdditive = i;
        }
        const float half = 0.5f * p.size;
        Vec3 ax = right * half, ay = up * half;
        // Removes the part of the velocity along the view, leaving the motion that can be seen on
        // screen. A spark flying straight at the camera has almost none, fails the length test
        // below and is drawn as an ordinary quad, which also avoids normalising a zero vector.
        const Vec3 flight = p.velocity - forward * glm::dot(p.velocity, forward);
        if (p.shape == ParticleShape::Spark && glm::length(flight) > 1e-3f) {
            const Vec3 along = glm::normalize(flight);
            // A spark of size 0.1 at 10 metres a second is 0.05 + 0.4 = 0.45 long on each side of
            // its centre and 0.0125 wide on each side. The stretch uses the full speed, not just
            // the part seen on screen.
            ax = along * (half + 0.04f * glm::length(p.velocity));
            ay = glm::normalize(glm::cross(forward, along)) * half * 0.25f;
        } else {
            const float c = std::cos(p.spin), s = std::sin(p.spin);
            // The turned x axis is held aside because the line for `ay` still needs the old one.
            const Vec3 rx = ax * c + ay * s;
            ay = ay * c - ax * s;
            ax = rx;
        }
        const Vec4 color(p.color.r, p.color.g, p.color.b, p.color.a);
        const Vec2 style(float(static_cast<int>(p.shape)), p.age);
        const Vec3 corner[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                p.position - ax + ay};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles share the diagonal from corner 0 to corner 2, so each particle takes six
        // vertices; the draw calls below multiply by 6 for that reason.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            v.push_back({corner[k], uv[k], color, style});
        }
    }
    const GLuint prog = gl_->particle;
    const auto& u = gl_->particleU;
    glUseProgram(prog);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    SetFogUniforms(u, settings, view.position);
    glBindVertexArray(gl_->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(ParticleVertex)), v.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);  // particles never hide one another or what comes after
    if (firstAdditive > 0) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(u.additive, 0);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(firstAdditive * 6));
        ++stats_.drawCalls;
    }
    if (firstAdditive < view.particles.size()) {
        // Adds the shader's colour to the image without weighing it by alpha; the `additive`
        // uniform tells the shader which blending is in force. Sums do not depend on order, so
        // these need no sorting.
        glBlendFunc(GL_ONE, GL_ONE);
        glUniform1i(u.additive, 1);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstAdditive * 6),
                     static_cast<GLsizei>((view.particles.size() - firstAdditive) * 6));
        ++stats_.drawCalls;
    }
    // Puts back the blending DrawScene set, since a later pass or camera may count on it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    stats_.particles += static_cast<int>(view.particles.size());
}

void GlRenderDevice::DrawMeshes(const CameraView& view, const Mat4& viewProj,
                                std::span<const MeshDraw> meshes, const RenderSettings& settings,
                                bool sky) {
    // Opaque instances grouped by surface pattern, mesh and winding (one draw each), then the
    // see-through ones far to near, a draw per run of one pattern, mesh and winding.
    std::array<size_t, kPatterns * kMeshKinds * 2> counts{};
    std::vector<size_t> seeThrough;
    for (size_t i = 0; i < meshes.size(); ++i) {
        const MeshDraw& m = meshes[i];
        // The sign tells whether the transform mirrors the mesh, which reverses its winding on
        // screen: a scale of (-1, 1, 1) gives -1. Zero means it is squashed flat and has no
        // inverse for its normals.
        const float det = glm::determinant(glm::mat3(m.model));
        if (det == 0.0f || m.color.a <= 0.0f) {
            continue;  // flattened to nothing, or invisible
        }
        if (m.color.a < 1.0f) {
            seeThrough.push_back(i);
        } else {
            ++counts[BatchKey(m, det < 0)];
        }
    }
    std::array<size_t, kPatterns * kMeshKinds * 2> next{};
    size_t opaque = 0;
    // Running totals turn the counts into the first slot of each group: counts of 2, 0, 3 start at
    // 0, 2 and 2, and leave `opaque` at 5.
    for (size_t k = 0; k < counts.size(); ++k) {
        next[k] = opaque;
        opaque += counts[k];
    }
    auto& instances = gl_->instances;
    // One buffer holds both kinds: opaque instances in slots 0 to opaque - 1, see-through ones
    // after them.
    instances.resize(opaque + seeThrough.size());
    std::vector<Batch> batches;
    for (size_t k = 0; k < counts.size(); ++k) {
        if (counts[k]) {
            // Recorded now because `next` still holds the starts; filling the slots below moves it
            // on.
            batches.push_back({k, next[k], counts[k]});
        }
    }
    const auto distance = [&](size_t i) {
        return glm::length(Vec3(meshes[i].model[3]) - view.position);
    };
    // Near to far within each batch, so the depth test spares the shading of hidden surfaces.
    auto& order = gl_->order;
    order.clear();
    for (size_t i = 0; i < meshes.size(); ++i) {
        const MeshDraw& m = meshes[i];
        // Must accept exactly the meshes counted as opaque above. One more would spill into the
        // next group's slots, and one fewer would leave a stale instance to be drawn.
        if (m.color.a >= 1.0f && glm::determinant(glm::mat3(m.model)) != 0.0f) {
            order.push_back({distance(i), i});
        }
    }
    std::sort(order.begin(), order.end());
    for (const auto& [d, i] : order) {
        const MeshDraw& m = meshes[i];
        // Walking the meshes in order of distance and handing out slots group by group leaves each
        // group sorted near to far with a single sort.
        instances[next[BatchKey(m, glm::determinant(glm::mat3(m.model)) < 0)]++] = MakeInstance(m);
    }
    // Blending depends on order, so farther surfaces must go first. The stable sort keeps meshes
    // at equal distance in the order they were given, which stops them swapping from frame to
    // frame.
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [&](size_t a, size_t b) { return distance(a) > distance(b); });
    const size_t firstSeeThroughBatch = batches.size();
    for (size_t j = 0; j < seeThrough.size(); ++j) {
        const MeshDraw& m = meshes[seeThrough[j]];
        const size_t key = BatchKey(m, glm::determinant(glm::mat3(m.model)) < 0);
        instances[opaque + j] = MakeInstance(m);
        // Only neighbours may merge, or the distance order would be lost: keys 4, 4, 6, 4 make
        // three batches. The size check keeps the first see-through mesh from joining the last
        // opaque batch.
        if (batches.size() > firstSeeThroughBatch && batches.back().key == key) {
            ++batches.back().count;
        } else {
            batches.push_back({key, opaque + j, 1});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, gl_->instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);

    const bool shadows = gl_->shadowReady && settings.shadows.enabled;
    // Each program a batch needs gets this camera's uniforms when it is first used.
    std::array<bool, kPatterns> ready{};
    GLuint current = 0;
    // Uniform values stay with their program, so they are set once per camera and later batches
    // only switch programs. `ready` is local to the call because the next camera has a different
    // view.
    const auto use = [&](size_t pattern) {
        const Gl::SceneProgram& sp = gl_->scene[pattern][shadows ? 1 : 0];
        current = sp.program;
        glUseProgram(current);
        if (ready[pattern]) {
            return;
        }
        ready[pattern] = true;
        SetSceneUniforms(pattern, shadows, view, viewProj, settings);
    };

    // The primitives wind outward faces clockwise on screen once the view has flipped z to
    // OpenGL's convention; a mirroring transform turns that over.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The sky fills what the opaque meshes left, before anything see-through blends over it.
    const auto drawSky = [&] {
        DrawSky(view, settings);
        // DrawSky leaves its own program selected and culling off; both are put back for the
        // batches that follow.
        glUseProgram(current);
        glEnable(GL_CULL_FACE);
    };
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        // Reached once, at the first see-through batch, when all opaque depth is in place.
        if (i == firstSeeThroughBatch) {
            if (sky) {
                drawSky();
            }
            glDepthMask(GL_FALSE);  // see-through surfaces do not hide what is drawn after them
        }
        const size_t pattern = b.key / (kMeshKinds * 2);
        const size_t mesh = b.key / 2 % kMeshKinds;
        const bool mirrored = b.key % 2 == 1;
        use(pattern);
        const auto& buffers = gl_->meshes[mesh];
        // The front face is flipped for mirrored instances, so back-face culling still removes the
        // inner side and not the outer one.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(buffers.vao);
        PointInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, buffers.indices, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
    // With no see-through batch the loop never reaches the point where it draws the sky, so it is
    // drawn here. This also covers the case where every mesh was skipped.
    if (sky && firstSeeThroughBatch == batches.size()) {
        drawSky();
    }
    // Back to the GL default that the shadow pass works from, with culling off for lines and
    // particles and depth writes on for the next clear.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    stats_.meshes += static_cast<int>(instances.size());
}

void GlRenderDevice::SetSceneUniforms(size_t pattern, bool shadows, const CameraView& view,
                                      const Mat4& viewProj, const RenderSettings& settings) {
    // Writes go to the program in use, so `use` selects it first; the same pattern and shadow flag
    // must pick the locations here.
    const auto& u = gl_->scene[pattern][shadows ? 1 : 0].u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(u.lightDir, 1, glm::value_ptr(glm::normalize(settings.lightDirection)));
    glUniform3f(u.lightColor, settings.lightColor.r, settings.lightColor.g, settings.lightColor.b);
    glUniform1f(u.ambient, settings.ambient);
    // Light from the sky above and bounced off the ground below; plain white without a sky.
    const bool hemisphere = settings.sky.enabled;
    glUniform3fv(u.skyAmbient, 1,
                 glm::value_ptr(hemisphere ? Tint(settings.sky.zenith, 0.3f) : Vec3(1)));
    // The ground's light is tinted and dimmed to 0.6, so surfaces facing down get less ambient
    // light than those facing up.
    glUniform3fv(u.groundAmbient, 1,
                 glm::value_ptr(hemisphere ? 0.6f * Tint(settings.sky.ground, 0.3f) : Vec3(1)));
    SetFogUniforms(u, settings, view.position);
    if (!shadows) {
        return;
    }
    // The shadow map lives on texture unit 1. Unit 0 is made active again straight away, because
    // other passes bind their textures to whichever unit is active.
    glUniform1i(u.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gl_->shadowMap);
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(u.sunViewProj, 1, GL_FALSE, glm::value_ptr(gl_->sunViewProj));
    const float texel = 1.0f / float(gl_->shadowSize);
    // The map spans 2 / |first row| metres (the sun's view only turns, its projection scales);
    // a lookup leaves the surface by a texel and a half.
    const Mat4& m = gl_->sunViewProj;
    // glm indexes by column first, so these three values are the matrix's first row. A row length
    // of 0.05 means the map spans 40 metres; at 1024 texels that is about 0.039 metres each, and
    // the offset below comes to about 0.059.
    const float across = 2.0f / glm::length(Vec3(m[0][0], m[1][0], m[2][0]));
    const float metresPerTexel = across * texel;
    glUniform1f(u.shadowTexel, texel);
    glUniform1f(u.shadowOffset, 1.5f * metresPerTexel);
    glUniform1f(u.shadowStrength, settings.shadows.strength);
    glUniform1f(u.shadowDistance, settings.shadows.distance);
}

void GlRenderDevice::DrawLines(const CameraView& view, const Mat4& viewProj,
                               std::span<const LineDraw> lines, const RenderSettings& settings) {
    auto& v = gl_->lineVertices;
    v.clear();
    for (const LineDraw& l : lines) {
        const Vec4 c(l.color.r, l.color.g, l.color.b, l.color.a);
        // A line arrives as a quad of four corners, split into two triangles along the diagonal
        // from 0 to 2.
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            v.push_back({l.corners[static_cast<size_t>(corner)], c});
        }
    }
    const GLuint p = gl_->line;
    const auto& u = gl_->lineU;
    glUseProgram(p);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    SetFogUniforms(u, settings, view.position);
    glBindVertexArray(gl_->lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->lineVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(LineVertex)), v.data(),
                 GL_STREAM_DRAW);
    // All lines of the camera go in one call, as their colours travel with the vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++stats_.drawCalls;
    stats_.lines += static_cast<int>(lines.size());
}

void GlRenderDevice::UploadSprites(std::span<const SpriteDraw> sprites) {
    auto& v = gl_->spriteVertices;
    auto& runs = gl_->spriteRuns;
    v.clear();
    runs.clear();
    for (const SpriteDraw& s : sprites) {
        const GLuint texture = s.texture ? s.texture : gl_->white;
        const Vec4 color(s.color.r, s.color.g, s.color.b, s.color.a);
        const Vec3 style(float(static_cast<int>(s.shape)), float(static_cast<int>(s.fill)),
                         s.fillAmount);
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Quads are never reordered by texture, since later ones must cover earlier ones. Textures
        // A, A, B, A give three runs, starting at vertices 0, 12 and 18.
        if (runs.empty() || runs.back().texture != texture) {
            runs.push_back({texture, static_cast<GLint>(v.size()), 0});
        }
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            const auto k = static_cast<size_t>(corner);
            v.push_back({s.corners[k], uv[k], color, s.size, style});
        }
        runs.back().count += 6;
    }
    glBindBuffer(GL_ARRAY_BUFFER, gl_->spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(SpriteVertex)), v.data(),
                 GL_DYNAMIC_DRAW);
    // Taken after the fill, so the copy and the runs describe exactly what the buffer holds. Both
    // are reused while the interface stays the same.
    gl_->uploadedSprites.assign(sprites.begin(), sprites.end());
    gl_->spritesUploaded = true;
}

void GlRenderDevice::DrawSprites(std::span<const SpriteDraw> sprites) {
    // Done even for an empty list: this is the step that brings a scene image to the window, so
    // the call belongs in a frame without interface as well.
    FinishScene();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended with a factor of its own so that coverage adds up properly: a
    // half-transparent quad over an alpha of 0 leaves 0.5, where the colour's factors would leave
    // 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (sprites.empty()) {
        return;
    }
    glBindVertexArray(gl_->spriteVao);
    // The buffer is refilled only when the interface drew something else than last time.
    const auto& old = gl_->uploadedSprites;
    // Sizes are compared first, which also keeps std::equal from reading past the end of the
    // shorter list. BeginFrame clears the flag when the window size changes.
    const bool same = gl_->spritesUploaded && old.size() == sprites.size() &&
                      std::equal(old.begin(), old.end(), sprites.begin());
    if (!same) {
        UploadSprites(sprites);
    }
    const GLuint p = gl_->sprite;
    glUseProgram(p);
    glUniform2f(gl_->spriteU.screen, float(width_), float(height_));
    glUniform1i(gl_->spriteU.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    // The runs may come from an earlier frame if the upload was skipped; they still match the
    // buffer, as UploadSprites replaces both together.
    for (const auto& run : gl_->spriteRuns) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++stats_.drawCalls;
    }
    stats_.sprites += static_cast<int>(sprites.size());
    glBindVertexArray(0);
}

// Expects width * height * 4 bytes, without gaps between rows. The returned name belongs to the
// caller, and the new texture is left bound on the active unit.
TextureId GlRenderDevice::CreateTexture(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows arrive from the top; the sprite quads map v = 1 to their top edge.
    std::vector<uint8_t> flipped(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        // OpenGL takes the bottom row first. For a height of 3, target row 0 is copied from source
        // row 2, row 1 stays in place and row 2 comes from row 0.
        std::copy_n(rgba + size_t(height - 1 - y) * size_t(width) * 4, size_t(width) * 4,
                    flipped.begin() + std::ptrdiff_t(size_t(y) * size_t(width) * 4));
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    // No mipmaps are made, so the minifying filter must be one that does not ask for them, or the
    // texture could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void GlRenderDevice::DestroyTexture(TextureId id) {
    // GL wants the address of a GLuint, hence the local copy. An id of 0 is ignored.
    GLuint t = id;
    glDeleteTextures(1, &t);
}

PixelImage GlRenderDevice::ReadPixels() {
    PixelImage image{width_, height_, std::vector<uint8_t>(size_t(width_) * size_t(height_) * 4)};
    std::vector<uint8_t> rows(image.rgba.size());
    // The scene may still be in its own image if no sprites were drawn, so it is brought to the
    // window before reading.
    FinishScene();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Reads the frame just drawn, so the call must come before the buffers are swapped; afterwards
    // the contents of the back buffer are undefined.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = size_t(width_) * 4;
    for (int y = 0; y < height_; ++y) {  // OpenGL reads from the bottom row
        // The first output row is copied from the last row read, giving the same top-down order
        // that CreateTexture accepts.
        std::copy_n(rows.begin() + std::ptrdiff_t(size_t(height_ - 1 - y) * stride), stride,
                    image.rgba.begin() + std::ptrdiff_t(size_t(y) * stride));
    }
    return image;
}

}  // namespace rg
