#include "engine/render/GlRenderDevice.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

#include "engine/render/Camera.h"

namespace rg {

namespace {

constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * w;
})";

constexpr const char* kSceneFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPos;
out vec4 frag;
void main() {
    vec3 c = uColor.rgb;
    if (uLit == 1) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c *= uAmbient + (1.0 - uAmbient) * d * uLightColor;
    }
    if (uFog == 1) {
        float dist = length(vWorld - uCameraPos);
        float f = clamp((uFogEnd - dist) / max(uFogEnd - uFogStart, 1e-4), 0.0, 1.0);
        c = mix(uFogColor, c, f);
    }
    frag = vec4(c, uColor.a);
})";

constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// Shapes are distance fields over the quad, so corners and rings stay crisp at any size; the
// fill amount cuts the quad from the left (horizontal) or clockwise from the top (radial).
constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec2 uSize;
uniform int uShape;
uniform int uFill;
uniform float uFillAmount;
out vec4 frag;
float box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (uFill == 1 && vUv.x > uFillAmount) discard;
    if (uFill == 2) {
        vec2 d = vUv - 0.5;
        float a = atan(d.x, d.y);
        if (a < 0.0) a += 6.2831853;
        if (a > uFillAmount * 6.2831853) discard;
    }
    vec2 p = (vUv - 0.5) * uSize;
    float half_ = 0.5 * min(uSize.x, uSize.y);
    float dist = -1.0;
    if (uShape == 1) dist = box(p, 0.5 * uSize, 0.25 * min(uSize.x, uSize.y));
    if (uShape == 2) dist = length(p) - half_;
    if (uShape == 3) dist = abs(length(p) - 0.8 * half_) - 0.2 * half_;
    float coverage = clamp(0.5 - dist, 0.0, 1.0);
    vec4 c = uColor;
    if (uShape == 4) c *= texture(uTex, vUv);
    frag = vec4(c.rgb, c.a * coverage);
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

void SetColor(GLuint program, const char* name, const Color& c) {
    glUniform4f(glGetUniformLocation(program, name), c.r, c.g, c.b, c.a);
}

}  // namespace

struct GlRenderDevice::Gl {
    GLuint scene = 0, sprite = 0, post = 0;
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0;
        GLsizei vertices = 0;
    };
    std::array<MeshBuffers, 6> meshes{};
    GLuint dynamicVao = 0, dynamicVbo = 0;  // lines and sprites, refilled per draw
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint quadVao = 0, quadVbo = 0;  // full-screen quad of the post-process pass
    GLuint white = 0;                 // 1 x 1 white texture for untextured sprites
    GLuint offscreenFbo = 0, offscreenColor = 0, offscreenDepth = 0;
    int offscreenWidth = 0, offscreenHeight = 0;
};

GlRenderDevice::GlRenderDevice() : gl_(std::make_unique<Gl>()) {
    gl_->scene = Link(kSceneVertex, kSceneFragment);
    gl_->sprite = Link(kSpriteVertex, kSpriteFragment);
    gl_->post = Link(kPostVertex, kPostFragment);

    for (int i = 0; i < 6; ++i) {
        const Mesh mesh = MakePrimitive(static_cast<PrimitiveType>(i));
        std::vector<float> data;
        data.reserve(mesh.positions.size() * 6);
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            const Vec3& p = mesh.positions[v];
            const Vec3& n = mesh.normals[v];
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        auto& b = gl_->meshes[static_cast<size_t>(i)];
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        b.vertices = static_cast<GLsizei>(mesh.positions.size());
    }

    glGenVertexArrays(1, &gl_->dynamicVao);
    glGenBuffers(1, &gl_->dynamicVbo);
    glBindVertexArray(gl_->dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->dynamicVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glVertexAttrib3f(1, 0, 1, 0);

    glGenVertexArrays(1, &gl_->spriteVao);
    glGenBuffers(1, &gl_->spriteVbo);
    glBindVertexArray(gl_->spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));

    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &gl_->quadVao);
    glGenBuffers(1, &gl_->quadVbo);
    glBindVertexArray(gl_->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    gl_->white = CreateTexture(1, 1, white);
}

GlRenderDevice::~GlRenderDevice() {
    for (auto& b : gl_->meshes) {
        glDeleteBuffers(1, &b.vbo);
        glDeleteVertexArrays(1, &b.vao);
    }
    for (GLuint* vbo : {&gl_->dynamicVbo, &gl_->spriteVbo, &gl_->quadVbo}) {
        glDeleteBuffers(1, vbo);
    }
    for (GLuint* vao : {&gl_->dynamicVao, &gl_->spriteVao, &gl_->quadVao}) {
        glDeleteVertexArrays(1, vao);
    }
    glDeleteTextures(1, &gl_->white);
    glDeleteTextures(1, &gl_->offscreenColor);
    glDeleteRenderbuffers(1, &gl_->offscreenDepth);
    glDeleteFramebuffers(1, &gl_->offscreenFbo);
    glDeleteProgram(gl_->scene);
    glDeleteProgram(gl_->sprite);
    glDeleteProgram(gl_->post);
}

void GlRenderDevice::BeginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void GlRenderDevice::EnsureOffscreen() {
    if (gl_->offscreenFbo && gl_->offscreenWidth == width_ && gl_->offscreenHeight == height_) {
        return;
    }
    if (!gl_->offscreenFbo) {
        glGenFramebuffers(1, &gl_->offscreenFbo);
        glGenTextures(1, &gl_->offscreenColor);
        glGenRenderbuffers(1, &gl_->offscreenDepth);
    }
    glBindTexture(GL_TEXTURE_2D, gl_->offscreenColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, gl_->offscreenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->offscreenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           gl_->offscreenColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              gl_->offscreenDepth);
    gl_->offscreenWidth = width_;
    gl_->offscreenHeight = height_;
}

void GlRenderDevice::DrawCamera(const CameraView& view, std::span<const MeshDraw> meshes,
                                std::span<const LineDraw> lines, const RenderSettings& settings) {
    ++stats_.cameras;
    if (!view.post) {
        DrawScene(view, meshes, lines, settings);
        return;
    }
    // Draw into an image of the screen's size (starting from what is on screen, so a camera that
    // clears only depth still draws over earlier ones), then draw that image through the material.
    ++stats_.postPasses;
    EnsureOffscreen();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl_->offscreenFbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->offscreenFbo);
    DrawScene(view, meshes, lines, settings);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(gl_->post);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_->offscreenColor);
    glUniform1i(glGetUniformLocation(gl_->post, "uMainTex"), 0);
    glUniform2f(glGetUniformLocation(gl_->post, "uOffset"), view.post->GetFloat("_offsetX"),
                view.post->GetFloat("_offsetY"));
    SetColor(gl_->post, "uColor", view.post->color());
    glBindVertexArray(gl_->quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlRenderDevice::DrawScene(const CameraView& view, std::span<const MeshDraw> meshes,
                               std::span<const LineDraw> lines, const RenderSettings& settings) {
    glViewport(0, 0, width_, height_);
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
    // The view flips z to OpenGL's convention, which mirrors winding; meshes are drawn two-sided.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const GLuint p = gl_->scene;
    glUseProgram(p);
    const Mat4 viewProj = view.projection * view.view;
    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(glGetUniformLocation(p, "uLightDir"), 1,
                 glm::value_ptr(glm::normalize(settings.lightDirection)));
    glUniform3f(glGetUniformLocation(p, "uLightColor"), settings.lightColor.r,
                settings.lightColor.g, settings.lightColor.b);
    glUniform1f(glGetUniformLocation(p, "uAmbient"), settings.ambient);
    glUniform1i(glGetUniformLocation(p, "uFog"), settings.fog ? 1 : 0);
    glUniform3f(glGetUniformLocation(p, "uFogColor"), settings.fogColor.r, settings.fogColor.g,
                settings.fogColor.b);
    glUniform1f(glGetUniformLocation(p, "uFogStart"), settings.fogStart);
    glUniform1f(glGetUniformLocation(p, "uFogEnd"), settings.fogEnd);
    glUniform3fv(glGetUniformLocation(p, "uCameraPos"), 1, glm::value_ptr(view.position));
    const GLint model = glGetUniformLocation(p, "uModel");
    const GLint normalMat = glGetUniformLocation(p, "uNormalMat");
    const GLint color = glGetUniformLocation(p, "uColor");
    const GLint lit = glGetUniformLocation(p, "uLit");

    for (const MeshDraw& m : meshes) {
        const auto& b = gl_->meshes[static_cast<size_t>(m.mesh)];
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m.model)));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(m.model));
        glUniformMatrix3fv(normalMat, 1, GL_FALSE, glm::value_ptr(n));
        glUniform4f(color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1i(lit, m.shader == MaterialShader::Lit ? 1 : 0);
        glBindVertexArray(b.vao);
        glDrawArrays(GL_TRIANGLES, 0, b.vertices);
    }
    stats_.meshes += static_cast<int>(meshes.size());

    if (!lines.empty()) {
        const Mat4 identity(1);
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix3fv(normalMat, 1, GL_FALSE, glm::value_ptr(glm::mat3(1)));
        glUniform1i(lit, 0);
        glBindVertexArray(gl_->dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, gl_->dynamicVbo);
        for (const LineDraw& l : lines) {
            const Vec3 v[6] = {l.corners[0], l.corners[1], l.corners[2],
                               l.corners[0], l.corners[2], l.corners[3]};
            glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
            glUniform4f(color, l.color.r, l.color.g, l.color.b, l.color.a);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        stats_.lines += static_cast<int>(lines.size());
    }
    glBindVertexArray(0);
}

void GlRenderDevice::DrawSprites(std::span<const SpriteDraw> sprites) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GLuint p = gl_->sprite;
    glUseProgram(p);
    glUniform2f(glGetUniformLocation(p, "uScreen"), float(width_), float(height_));
    glUniform1i(glGetUniformLocation(p, "uTex"), 0);
    const GLint size = glGetUniformLocation(p, "uSize");
    const GLint shape = glGetUniformLocation(p, "uShape");
    const GLint fill = glGetUniformLocation(p, "uFill");
    const GLint amount = glGetUniformLocation(p, "uFillAmount");
    const GLint color = glGetUniformLocation(p, "uColor");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl_->spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->spriteVbo);
    for (const SpriteDraw& s : sprites) {
        const auto& c = s.corners;
        const float v[24] = {c[0].x, c[0].y, 0, 0, c[1].x, c[1].y, 1, 0, c[2].x, c[2].y, 1, 1,
                             c[0].x, c[0].y, 0, 0, c[2].x, c[2].y, 1, 1, c[3].x, c[3].y, 0, 1};
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
        glUniform2f(size, s.size.x, s.size.y);
        glUniform1i(shape, static_cast<int>(s.shape));
        glUniform1i(fill, static_cast<int>(s.fill));
        glUniform1f(amount, s.fillAmount);
        glUniform4f(color, s.color.r, s.color.g, s.color.b, s.color.a);
        glBindTexture(GL_TEXTURE_2D, s.texture ? s.texture : gl_->white);
        glDrawArrays(GL_TRIANGLES, 0, 6);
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
