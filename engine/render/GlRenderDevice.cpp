#include "engine/render/GlRenderDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Camera.h"

namespace rg {

namespace {

// Per-instance attributes (locations 2-10): the world matrix, its normal matrix, the colour and
// whether the material is lit.
constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormalMat;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iLit;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // Faces are flat, so the light is worked out once per corner, not per pixel.
    vec3 c = iColor.rgb;
    if (iLit > 0.5) {
        float d = max(dot(normalize(iNormalMat * aNormal), -uLightDir), 0.0);
        c *= uAmbient + (1.0 - uAmbient) * d * uLightColor;
    }
    vColor = vec4(c, iColor.a);
    gl_Position = uViewProj * w;
})";

constexpr const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
flat in vec4 vColor;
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
    frag = vec4(c, vColor.a);
})";

// Lines: world-space bands with a colour per vertex, unlit and fogged.
constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

constexpr const char* kLineFragment = R"(#version 330 core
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
    frag = vec4(c, vColor.a);
})";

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

constexpr const char* kPostVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() {
    vUv = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
})";

constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec2 uOffset;
uniform vec4 uColor;
out vec4 frag;
void main() {
    frag = vec4(texture(uMainTex, clamp(vUv + uOffset, 0.0, 1.0)).rgb * uColor.rgb, 1.0);
})";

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
    Mat4 model;
    glm::mat3 normal;
    Vec4 color;
    float lit;
};
static_assert(sizeof(Instance) == 30 * sizeof(float), "instances are packed floats");

/// One quad corner as the sprite shader reads it.
struct SpriteVertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
    Vec2 size;
    Vec3 style;  // shape, fill method, fill amount
};
static_assert(sizeof(SpriteVertex) == 13 * sizeof(float), "sprite vertices are packed floats");

struct LineVertex {
    Vec3 position;
    Vec4 color;
};

constexpr GLuint kInstanceLocation = 2;
constexpr size_t kMeshKinds = 6;

void FloatAttribute(GLuint location, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
}

/// Point the instance attributes of the bound mesh array at instance `first` of the bound
/// instance buffer.
void PointInstances(size_t first) {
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
    FloatAttribute(kInstanceLocation + 8, 1, stride, base + offsetof(Instance, lit));
}

Instance MakeInstance(const MeshDraw& m) {
    const glm::mat3 linear(m.model);
    return {m.model, glm::transpose(glm::inverse(linear)),
            Vec4(m.color.r, m.color.g, m.color.b, m.color.a),
            m.shader == MaterialShader::Lit ? 1.0f : 0.0f};
}

}  // namespace

struct GlRenderDevice::Gl {
    GLuint scene = 0, line = 0, sprite = 0, post = 0;
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0;
        GLsizei vertices = 0;
    };
    std::array<MeshBuffers, kMeshKinds> meshes{};
    GLuint instanceVbo = 0;               // every mesh instance of a camera, refilled per camera
    GLuint lineVao = 0, lineVbo = 0;      // every line of a camera, refilled per camera
    GLuint spriteVao = 0, spriteVbo = 0;  // every interface quad, refilled when they change
    GLuint quadVao = 0, quadVbo = 0;      // full-screen quad of the post-process pass
    GLuint white = 0;                     // 1 x 1 white texture for untextured sprites
    GLuint offscreenFbo = 0, offscreenColor = 0, offscreenDepth = 0;
    int offscreenWidth = 0, offscreenHeight = 0;

    // Uniform locations, looked up once.
    struct SceneUniforms {
        GLint viewProj, lightDir, lightColor, ambient, fog, fogColor, fogStart, fogEnd, cameraPos;
    } sceneU{};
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
    std::vector<std::pair<float, size_t>> order;  // opaque meshes by distance
    std::vector<LineVertex> lineVertices;
    std::vector<SpriteVertex> spriteVertices;
    struct SpriteRun {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    std::vector<SpriteRun> spriteRuns;
    std::vector<SpriteDraw> uploadedSprites;  // what the sprite buffer holds
    bool spritesUploaded = false;
};

namespace {

/// A batch of instances of one mesh drawn with one winding.
struct Batch {
    size_t mesh;
    bool mirrored;
    size_t first;
    size_t count;
};

size_t BatchKey(const MeshDraw& m, bool mirrored) {
    return static_cast<size_t>(m.mesh) * 2 + (mirrored ? 1 : 0);
}

}  // namespace

GlRenderDevice::GlRenderDevice() : gl_(std::make_unique<Gl>()) {
    gl_->scene = Link(kSceneVertex, kSceneFragment);
    gl_->line = Link(kLineVertex, kLineFragment);
    gl_->sprite = Link(kSpriteVertex, kSpriteFragment);
    gl_->post = Link(kPostVertex, kPostFragment);
    const auto at = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    const GLuint sp = gl_->scene;
    gl_->sceneU = {at(sp, "uViewProj"), at(sp, "uLightDir"), at(sp, "uLightColor"),
                   at(sp, "uAmbient"),  at(sp, "uFog"),      at(sp, "uFogColor"),
                   at(sp, "uFogStart"), at(sp, "uFogEnd"),   at(sp, "uCameraPos")};
    const GLuint lp = gl_->line;
    gl_->lineU = {at(lp, "uViewProj"), at(lp, "uFog"),    at(lp, "uFogColor"),
                  at(lp, "uFogStart"), at(lp, "uFogEnd"), at(lp, "uCameraPos")};
    gl_->spriteU = {at(gl_->sprite, "uScreen"), at(gl_->sprite, "uTex")};
    gl_->postU = {at(gl_->post, "uMainTex"), at(gl_->post, "uOffset"), at(gl_->post, "uColor")};

    glGenBuffers(1, &gl_->instanceVbo);
    for (size_t i = 0; i < kMeshKinds; ++i) {
        const Mesh mesh = MakePrimitive(static_cast<PrimitiveType>(i));
        std::vector<float> data;
        data.reserve(mesh.positions.size() * 6);
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            const Vec3& p = mesh.positions[v];
            const Vec3& n = mesh.normals[v];
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        auto& b = gl_->meshes[i];
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        FloatAttribute(0, 3, 6 * sizeof(float), 0);
        FloatAttribute(1, 3, 6 * sizeof(float), 3 * sizeof(float));
        glBindBuffer(GL_ARRAY_BUFFER, gl_->instanceVbo);
        PointInstances(0);
        for (GLuint l = kInstanceLocation; l < kInstanceLocation + 9; ++l) {
            glVertexAttribDivisor(l, 1);
        }
        b.vertices = static_cast<GLsizei>(mesh.positions.size());
    }

    glGenVertexArrays(1, &gl_->lineVao);
    glGenBuffers(1, &gl_->lineVbo);
    glBindVertexArray(gl_->lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->lineVbo);
    FloatAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    FloatAttribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, color));

    glGenVertexArrays(1, &gl_->spriteVao);
    glGenBuffers(1, &gl_->spriteVbo);
    glBindVertexArray(gl_->spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->spriteVbo);
    FloatAttribute(0, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    FloatAttribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
    FloatAttribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
    FloatAttribute(3, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, size));
    FloatAttribute(4, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, style));

    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &gl_->quadVao);
    glGenBuffers(1, &gl_->quadVbo);
    glBindVertexArray(gl_->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 2 * sizeof(float), 0);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    gl_->white = CreateTexture(1, 1, white);
}

GlRenderDevice::~GlRenderDevice() {
    for (auto& b : gl_->meshes) {
        glDeleteBuffers(1, &b.vbo);
        glDeleteVertexArrays(1, &b.vao);
    }
    for (GLuint* vbo : {&gl_->instanceVbo, &gl_->lineVbo, &gl_->spriteVbo, &gl_->quadVbo}) {
        glDeleteBuffers(1, vbo);
    }
    for (GLuint* vao : {&gl_->lineVao, &gl_->spriteVao, &gl_->quadVao}) {
        glDeleteVertexArrays(1, vao);
    }
    glDeleteTextures(1, &gl_->white);
    glDeleteTextures(1, &gl_->offscreenColor);
    glDeleteRenderbuffers(1, &gl_->offscreenDepth);
    glDeleteFramebuffers(1, &gl_->offscreenFbo);
    for (GLuint program : {gl_->scene, gl_->line, gl_->sprite, gl_->post}) {
        glDeleteProgram(program);
    }
}

void GlRenderDevice::BeginFrame(int width, int height) {
    if (width != width_ || height != height_) {
        gl_->spritesUploaded = false;  // the quads' screen positions may read differently
    }
    width_ = width;
    height_ = height;
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void GlRenderDevice::SetRenderScale(float scale) {
    renderScale_ = std::clamp(scale, 0.5f, 1.0f);
}

void GlRenderDevice::EnsureOffscreen(int width, int height) {
    if (gl_->offscreenFbo && gl_->offscreenWidth == width && gl_->offscreenHeight == height) {
        return;
    }
    if (!gl_->offscreenFbo) {
        glGenFramebuffers(1, &gl_->offscreenFbo);
        glGenTextures(1, &gl_->offscreenColor);
        glGenRenderbuffers(1, &gl_->offscreenDepth);
    }
    glBindTexture(GL_TEXTURE_2D, gl_->offscreenColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, gl_->offscreenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->offscreenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl_->offscreenColor,
                           0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              gl_->offscreenDepth);
    gl_->offscreenWidth = width;
    gl_->offscreenHeight = height;
}

void GlRenderDevice::DrawCamera(const CameraView& view, std::span<const MeshDraw> meshes,
                                std::span<const LineDraw> lines, const RenderSettings& settings) {
    ++stats_.cameras;
    const int width = std::max(1, int(std::lround(float(width_) * renderScale_)));
    const int height = std::max(1, int(std::lround(float(height_) * renderScale_)));
    const bool scaled = width != width_ || height != height_;
    if (!view.post && !scaled) {
        DrawScene(view, meshes, lines, settings, width_, height_);  // straight to the screen
        return;
    }
    // Draw into an image of the scene's size (starting from what is on screen, so a camera that
    // clears only depth still draws over earlier ones), then stretch that image over the screen,
    // through the material when there is a pass.
    EnsureOffscreen(width, height);
    const GLenum filter = scaled ? GL_LINEAR : GL_NEAREST;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl_->offscreenFbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->offscreenFbo);
    DrawScene(view, meshes, lines, settings, width, height);
    if (!view.post) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->offscreenFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        return;
    }
    ++stats_.postPasses;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(gl_->post);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_->offscreenColor);
    glUniform1i(gl_->postU.mainTex, 0);
    glUniform2f(gl_->postU.offset, view.post->GetFloat("_offsetX"),
                view.post->GetFloat("_offsetY"));
    const Color& c = view.post->color();
    glUniform4f(gl_->postU.color, c.r, c.g, c.b, c.a);
    glBindVertexArray(gl_->quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
}

void GlRenderDevice::DrawScene(const CameraView& view, std::span<const MeshDraw> meshes,
                               std::span<const LineDraw> lines, const RenderSettings& settings,
                               int width, int height) {
    glViewport(0, 0, width, height);
    GLbitfield clear = 0;
    if (view.clear == ClearFlags::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (view.clear == ClearFlags::DepthOnly) {
        clear = GL_DEPTH_BUFFER_BIT;
    }
    glDepthMask(GL_TRUE);
    if (clear) {
        glClear(clear);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Mat4 viewProj = view.projection * view.view;

    if (!meshes.empty()) {
        DrawMeshes(view, viewProj, meshes, settings);
    }
    if (!lines.empty()) {
        DrawLines(view, viewProj, lines, settings);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderDevice::DrawMeshes(const CameraView& view, const Mat4& viewProj,
                                std::span<const MeshDraw> meshes, const RenderSettings& settings) {
    // Opaque instances grouped by mesh and winding (one draw each), then the see-through ones
    // far to near, a draw per run of one mesh and winding.
    std::array<size_t, kMeshKinds * 2> counts{};
    std::vector<size_t> seeThrough;
    for (size_t i = 0; i < meshes.size(); ++i) {
        const MeshDraw& m = meshes[i];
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
    std::array<size_t, kMeshKinds * 2> next{};
    size_t opaque = 0;
    for (size_t k = 0; k < counts.size(); ++k) {
        next[k] = opaque;
        opaque += counts[k];
    }
    auto& instances = gl_->instances;
    instances.resize(opaque + seeThrough.size());
    std::vector<Batch> batches;
    for (size_t k = 0; k < counts.size(); ++k) {
        if (counts[k]) {
            batches.push_back({k / 2, k % 2 == 1, next[k], counts[k]});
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
        if (m.color.a >= 1.0f && glm::determinant(glm::mat3(m.model)) != 0.0f) {
            order.push_back({distance(i), i});
        }
    }
    std::sort(order.begin(), order.end());
    for (const auto& [d, i] : order) {
        const MeshDraw& m = meshes[i];
        instances[next[BatchKey(m, glm::determinant(glm::mat3(m.model)) < 0)]++] = MakeInstance(m);
    }
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [&](size_t a, size_t b) { return distance(a) > distance(b); });
    const size_t firstSeeThroughBatch = batches.size();
    for (size_t j = 0; j < seeThrough.size(); ++j) {
        const MeshDraw& m = meshes[seeThrough[j]];
        const bool mirrored = glm::determinant(glm::mat3(m.model)) < 0;
        instances[opaque + j] = MakeInstance(m);
        const size_t mesh = static_cast<size_t>(m.mesh);
        if (batches.size() > firstSeeThroughBatch && batches.back().mesh == mesh &&
            batches.back().mirrored == mirrored) {
            ++batches.back().count;
        } else {
            batches.push_back({mesh, mirrored, opaque + j, 1});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, gl_->instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);

    const GLuint p = gl_->scene;
    const auto& u = gl_->sceneU;
    glUseProgram(p);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(u.lightDir, 1, glm::value_ptr(glm::normalize(settings.lightDirection)));
    glUniform3f(u.lightColor, settings.lightColor.r, settings.lightColor.g, settings.lightColor.b);
    glUniform1f(u.ambient, settings.ambient);
    glUniform1i(u.fog, settings.fog ? 1 : 0);
    glUniform3f(u.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    glUniform1f(u.fogStart, settings.fogStart);
    glUniform1f(u.fogEnd, settings.fogEnd);
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(view.position));

    // The primitives wind outward faces clockwise on screen once the view has flipped z to
    // OpenGL's convention; a mirroring transform turns that over.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        if (i == firstSeeThroughBatch) {
            glDepthMask(GL_FALSE);  // see-through surfaces do not hide what is drawn after them
        }
        const auto& mesh = gl_->meshes[b.mesh];
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(mesh.vao);
        PointInstances(b.first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    stats_.meshes += static_cast<int>(instances.size());
}

void GlRenderDevice::DrawLines(const CameraView& view, const Mat4& viewProj,
                               std::span<const LineDraw> lines, const RenderSettings& settings) {
    auto& v = gl_->lineVertices;
    v.clear();
    for (const LineDraw& l : lines) {
        const Vec4 c(l.color.r, l.color.g, l.color.b, l.color.a);
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            v.push_back({l.corners[static_cast<size_t>(corner)], c});
        }
    }
    const GLuint p = gl_->line;
    const auto& u = gl_->lineU;
    glUseProgram(p);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(u.fog, settings.fog ? 1 : 0);
    glUniform3f(u.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    glUniform1f(u.fogStart, settings.fogStart);
    glUniform1f(u.fogEnd, settings.fogEnd);
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(view.position));
    glBindVertexArray(gl_->lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->lineVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(LineVertex)), v.data(),
                 GL_STREAM_DRAW);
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
    gl_->uploadedSprites.assign(sprites.begin(), sprites.end());
    gl_->spritesUploaded = true;
}

void GlRenderDevice::DrawSprites(std::span<const SpriteDraw> sprites) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (sprites.empty()) {
        return;
    }
    glBindVertexArray(gl_->spriteVao);
    // The buffer is refilled only when the interface drew something else than last time.
    const auto& old = gl_->uploadedSprites;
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
    for (const auto& run : gl_->spriteRuns) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++stats_.drawCalls;
    }
    stats_.sprites += static_cast<int>(sprites.size());
    glBindVertexArray(0);
}

TextureId GlRenderDevice::CreateTexture(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows arrive from the top; the sprite quads map v = 1 to their top edge.
    std::vector<uint8_t> flipped(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgba + size_t(height - 1 - y) * size_t(width) * 4, size_t(width) * 4,
                    flipped.begin() + std::ptrdiff_t(size_t(y) * size_t(width) * 4));
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void GlRenderDevice::DestroyTexture(TextureId id) {
    GLuint t = id;
    glDeleteTextures(1, &t);
}

PixelImage GlRenderDevice::ReadPixels() {
    PixelImage image{width_, height_, std::vector<uint8_t>(size_t(width_) * size_t(height_) * 4)};
    std::vector<uint8_t> rows(image.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = size_t(width_) * 4;
    for (int y = 0; y < height_; ++y) {  // OpenGL reads from the bottom row
        std::copy_n(rows.begin() + std::ptrdiff_t(size_t(height_ - 1 - y) * stride), stride,
                    image.rgba.begin() + std::ptrdiff_t(size_t(y) * stride));
    }
    return image;
}

}  // namespace rg
