#include "platform/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMath.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace dl {
namespace {

const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vTangent = vec4(mat3(uModel) * aTangent.xyz, aTangent.w);
    vUv = aUv * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * w;
}
)";

// Shared by the lit and sky shaders: sky colour along a view direction, and the fog.
const char* kSkyCommon = R"(
uniform vec3 uSunDir;      // direction the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyZenith;
uniform vec3 uGroundColor;
vec3 skyColor(vec3 d, bool withSun) {
    float up = d.y;
    vec3 c = up >= 0.0 ? mix(uSkyHorizon, uSkyZenith, pow(clamp(up, 0.0, 1.0), 0.55))
                       : mix(uSkyHorizon, uGroundColor, clamp(-up * 4.0, 0.0, 1.0));
    float s = max(dot(d, -uSunDir), 0.0);
    c += uSunColor * (pow(s, 8.0) * 0.25 + pow(s, 64.0) * 0.5);
    if (withSun) c += uSunColor * smoothstep(0.99955, 0.99975, s) * 30.0;
    return c;
}
)";

const char* kLitFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;          // linear
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform bool uHasBump;
uniform float uBumpScale;
uniform float uGloss;
uniform float uMetallic;
uniform sampler2DShadow uShadowMap;
uniform bool uShadows;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;   // world metres per shadow texel
uniform vec3 uShadowCentre;
uniform float uShadowRadius;
uniform vec3 uCamPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uFogDensity;
uniform float uFogStart;
uniform bool uDetail;

// Untextured surfaces get a faint world-space mottling, so big flat areas (ground, ramps) read as
// material rather than plastic; small parts hardly change within their size.
float hash3(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float valueNoise(vec3 x) {
    vec3 i = floor(x), f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash3(i), hash3(i + vec3(1, 0, 0)), f.x), mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x), mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

float shadowAt(vec3 world, vec3 n) {
    if (!uShadows) return 1.0;
    // Normal offset grows as the surface turns from the sun: no acne on slopes, little lift.
    float cosL = clamp(dot(n, -uSunDir), 0.0, 1.0);
    vec3 p = world + n * uShadowTexel * (0.6 + 1.4 * (1.0 - cosL));
    vec4 ls = uLightViewProj * vec4(p, 1.0);
    vec3 c = ls.xyz / ls.w * 0.5 + 0.5;
    if (c.z >= 1.0 || any(lessThan(c.xy, vec2(0.0))) || any(greaterThan(c.xy, vec2(1.0)))) return 1.0;
    float ref = c.z - 0.0004;
    vec2 texel = vec2(1.0 / float(textureSize(uShadowMap, 0).x));
    // Four bilinear comparisons, each already a 2x2 filter: a soft 4x4 footprint.
    float s = 0.25 * (texture(uShadowMap, vec3(c.xy + vec2(-0.75, -0.75) * texel, ref)) +
                      texture(uShadowMap, vec3(c.xy + vec2(0.75, -0.75) * texel, ref)) +
                      texture(uShadowMap, vec3(c.xy + vec2(-0.75, 0.75) * texel, ref)) +
                      texture(uShadowMap, vec3(c.xy + vec2(0.75, 0.75) * texel, ref)));
    // Fade out towards the edge of the shadowed region so its border never shows.
    float d = length(world - uShadowCentre) / uShadowRadius;
    return mix(s, 1.0, smoothstep(0.8, 1.0, d));
}

void main() {
    vec4 tex = texture(uMainTex, vUv);
    vec4 albedo = uColor * tex;
    if (uDetail) {
        float n = valueNoise(vWorld * 0.45) * 0.6 + valueNoise(vWorld * 2.3) * 0.4;
        albedo.rgb *= 0.93 + 0.14 * n;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (uHasBump) {
        vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
        vec3 b = cross(n, t) * vTangent.w;
        vec3 m = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;
        m.xy *= uBumpScale;
        n = normalize(t * m.x + b * m.y + n * max(m.z, 0.05));
    }
    vec3 l = -uSunDir;
    vec3 v = normalize(uCamPos - vWorld);
    float ndl = max(dot(n, l), 0.0);
    float sh = ndl > 0.0 ? shadowAt(vWorld, normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0)) : 1.0;
    vec3 h = normalize(l + v);
    float specPow = exp2(1.0 + uGloss * 10.0);
    float fres = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 specColor = mix(vec3(0.04), albedo.rgb, uMetallic);
    vec3 specular = specColor * (specPow + 8.0) / 25.0 * pow(max(dot(n, h), 0.0), specPow) * uGloss;
    vec3 diffuse = albedo.rgb * (1.0 - uMetallic);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 c = diffuse * (uSunColor * ndl * sh + ambient);
    c += specular * uSunColor * ndl * sh;
    c += skyColor(reflect(-v, n), false) * fres * uGloss * 0.35 * mix(1.0, 0.6, uMetallic);
    c += uEmission;
    float dist = length(vWorld - uCamPos);
    float f = max(dist - uFogStart, 0.0) * uFogDensity;
    float fog = 1.0 - exp(-f * f);
    c = mix(c, skyColor(-v, false), fog);
    fragColor = vec4(c, albedo.a);
}
)";

const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";
const char* kShadowFs = R"(#version 330 core
void main() {}
)";

const char* kFullscreenVs = R"(#version 330 core
out vec2 vNdc;
uniform float uFarDepth;  // clip z of the far plane: 1, or 0 with reversed depth
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, uFarDepth, 1.0);
}
)";

const char* kSkyFs = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec2 uRayDepths;  // clip z of the near and far planes
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, uRayDepths.x, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, uRayDepths.y, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    fragColor = vec4(skyColor(d, true), 1.0);
}
)";

const char* kTonemapFs = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uHdr;
uniform float uExposure;
vec3 filmic(vec3 x) {
    // A fitted filmic curve: soft shoulder, keeps saturated colours from clipping to white.
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec3 hdr = texture(uHdr, vNdc * 0.5 + 0.5).rgb * uExposure;
    vec3 c = pow(filmic(hdr), vec3(1.0 / 2.2));
    // A touch of dithering keeps the sky gradient free of bands.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

const char* kTextVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";
const char* kTextFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uAtlas;
void main() {
    float a = texture(uAtlas, vUv).r * vColor.a;
    if (a < 0.02) discard;
    // Labels are unlit; lifted so the tonemap leaves white text white.
    fragColor = vec4(pow(vColor.rgb, vec3(2.2)) * 2.2, a);
}
)";

GLuint compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log::error(std::string("Renderer: shader ") + what + " does not compile: " + buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    bool build(const std::string& vs, const std::string& fs, const char* what) {
        GLuint v = compile(GL_VERTEX_SHADER, vs, what), f = compile(GL_FRAGMENT_SHADER, fs, what);
        if (!v || !f) return false;
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetProgramInfoLog(id, sizeof buf, nullptr, buf);
            log::error(std::string("Renderer: shader ") + what + " does not link: " + buf);
            glDeleteProgram(id);
            id = 0;
            return false;
        }
        return true;
    }
    GLint loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    void set(const char* n, const Mat4& m) { glUniformMatrix4fv(loc(n), 1, GL_FALSE, glm::value_ptr(m)); }
    void set(const char* n, const glm::mat3& m) { glUniformMatrix3fv(loc(n), 1, GL_FALSE, glm::value_ptr(m)); }
    void set(const char* n, const Vec4& v) { glUniform4fv(loc(n), 1, glm::value_ptr(v)); }
    void set(const char* n, const Vec3& v) { glUniform3fv(loc(n), 1, glm::value_ptr(v)); }
    void set(const char* n, const Vec2& v) { glUniform2fv(loc(n), 1, glm::value_ptr(v)); }
    void set(const char* n, float v) { glUniform1f(loc(n), v); }
    void set(const char* n, int v) { glUniform1i(loc(n), v); }
    void release() {
        if (id) glDeleteProgram(id);
        id = 0;
    }
};

float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
Vec3 toLinear(const Vec3& c) { return {toLinear(c.x), toLinear(c.y), toLinear(c.z)}; }
Vec4 toLinear(const Vec4& c) { return {toLinear(c.x), toLinear(c.y), toLinear(c.z), c.w}; }

void attribute(GLuint index, int floats, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, floats, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
}

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    // The sub-meshes' runs of the uploaded indices, each drawn with its own material; none: the
    // whole mesh with the first.
    struct Run {
        GLsizei first = 0, count = 0;
    };
    std::vector<Run> runs;
    std::uint32_t version = 0;
    Bounds bounds;
};

struct GpuTexture {
    std::weak_ptr<Texture> owner;
    GLuint id = 0;
};

struct DrawItem {
    MeshRenderer* renderer;
    GpuMesh* mesh;
    GpuMesh::Run run;
    Material* material;
    Mat4 model;
    float viewDepth;
    Vec3 centre;  // of the world-space bounding sphere
    float radius;
};

}  // namespace

struct Renderer::Impl {
    bool ok = false;
    Program lit, shadow, sky, tonemap, text;
    GLuint emptyVao = 0;
    GLuint whiteTex = 0, flatNormalTex = 0;
    // Scene targets: multisampled HDR colour + depth, resolved into a plain HDR texture.
    GLuint msFbo = 0, msColor = 0, msDepth = 0, resolveFbo = 0, resolveTex = 0;
    int targetW = 0, targetH = 0, samples = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::map<std::pair<const Texture*, bool>, GpuTexture> textures;
    FontAtlas font;
    bool fontTried = false;
    GLuint fontTex = 0, textVao = 0, textVbo = 0;
    std::uint64_t frames = 0;

    ~Impl() {
        for (auto& [k, m] : meshes) releaseMesh(m);
        for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
        releaseTargets();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        for (GLuint t : {whiteTex, flatNormalTex, fontTex})
            if (t) glDeleteTextures(1, &t);
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
        if (textVao) glDeleteVertexArrays(1, &textVao);
        if (textVbo) glDeleteBuffers(1, &textVbo);
        for (Program* p : {&lit, &shadow, &sky, &tonemap, &text}) p->release();
    }

    static void releaseMesh(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
        m.vao = m.vbo = m.ebo = 0;
    }

    void releaseTargets() {
        for (GLuint* f : {&msFbo, &resolveFbo})
            if (*f) glDeleteFramebuffers(1, f), *f = 0;
        for (GLuint* r : {&msColor, &msDepth})
            if (*r) glDeleteRenderbuffers(1, r), *r = 0;
        if (resolveTex) glDeleteTextures(1, &resolveTex), resolveTex = 0;
        targetW = targetH = 0;
    }

    bool init() {
        std::string header = "#version 330 core\n";
        ok = lit.build(kLitVs, header + kSkyCommon + kLitFs, "lit") && shadow.build(kShadowVs, kShadowFs, "shadow") &&
             sky.build(kFullscreenVs, header + kSkyCommon + kSkyFs, "sky") &&
             tonemap.build(kFullscreenVs, kTonemapFs, "tonemap") && text.build(kTextVs, kTextFs, "text");
        glGenVertexArrays(1, &emptyVao);
        reversedDepth = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
        const unsigned char white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
        whiteTex = makeTexture(1, 1, white, false, false);
        flatNormalTex = makeTexture(1, 1, flat, false, false);
        return ok;
    }

    static GLuint makeTexture(int w, int h, const unsigned char* rgba, bool srgb, bool repeat) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return t;
    }

    GLuint texture(const TexturePtr& t, bool srgb, GLuint fallback) {
        if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < std::size_t(t->width) * t->height * 4)
            return fallback;
        auto key = std::make_pair(t.get(), srgb);
        auto it = textures.find(key);
        if (it != textures.end()) {
            if (!it->second.owner.expired()) return it->second.id;
            glDeleteTextures(1, &it->second.id);
            textures.erase(it);
        }
        // Texture rows run bottom-up like GL's, so no flip.
        GLuint id = makeTexture(t->width, t->height, t->rgba.data(), srgb, t->repeat);
        textures[key] = {t, id};
        return id;
    }

    GpuMesh* mesh(const MeshPtr& m) {
        if (!m) return nullptr;
        auto it = meshes.find(m.get());
        if (it != meshes.end()) {
            GpuMesh& g = it->second;
            // An expired owner means the address is now another mesh: the old one died.
            if (!g.owner.expired() && g.version == m->version) return g.count ? &g : nullptr;
            releaseMesh(g);
            meshes.erase(it);
        }
        GpuMesh g;
        g.owner = m;
        g.version = m->version;
        if (buildMeshGeometry(*m)) {
            // Drop indices that point past the vertices rather than read out of bounds.
            std::vector<std::uint32_t> idx;
            idx.reserve(m->indices.size());
            const auto n = std::uint32_t(m->vertices.size());
            auto keep = [&](std::size_t from, std::size_t to) {
                for (std::size_t k = from; k + 2 < to; k += 3)
                    if (m->indices[k] < n && m->indices[k + 1] < n && m->indices[k + 2] < n)
                        idx.insert(idx.end(), {m->indices[k], m->indices[k + 1], m->indices[k + 2]});
            };
            if (m->subMeshes.empty()) keep(0, m->indices.size());
            for (const Mesh::SubMesh& sub : m->subMeshes) {
                const auto first = GLsizei(idx.size());
                keep(sub.firstIndex, std::min<std::size_t>(std::size_t(sub.firstIndex) + sub.indexCount, m->indices.size()));
                g.runs.push_back({first, GLsizei(idx.size()) - first});
            }
            glGenVertexArrays(1, &g.vao);
            glBindVertexArray(g.vao);
            glGenBuffers(1, &g.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->vertices.size() * sizeof(MeshVertex)), m->vertices.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &g.ebo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
            attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
            attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
            attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
            attribute(3, 4, sizeof(MeshVertex), offsetof(MeshVertex, tangent));
            glBindVertexArray(0);
            g.count = GLsizei(idx.size());
            g.bounds = meshBounds(*m);
        }
        auto& stored = meshes[m.get()] = g;
        return stored.count ? &stored : nullptr;
    }

    void sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                releaseMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Reversed depth (1 at the near plane, 0 at the far, in a float buffer) keeps distant surfaces
    // a few centimetres apart from fighting, even with a first-person camera's close near plane.
    bool reversedDepth = false;

    void ensureTargets(int w, int h, int wantSamples, int maxSamples) {
        int s = std::min(wantSamples, maxSamples);
        if (s < 2) s = 0;
        if (msFbo && w == targetW && h == targetH && s == samples) return;
        releaseTargets();
        targetW = w;
        targetH = h;
        samples = s;
        glGenRenderbuffers(1, &msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_R11F_G11F_B10F, w, h);
        glGenRenderbuffers(1, &msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, reversedDepth ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log::error("Renderer: the scene buffer is incomplete");
        glGenTextures(1, &resolveTex);
        glBindTexture(GL_TEXTURE_2D, resolveTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R11F_G11F_B10F, w, h, 0, GL_RGB, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex, 0);
    }

    void ensureShadowMap(int size) {
        if (shadowFbo && size == shadowSize) return;
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        shadowSize = size;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    void ensureFont() {
        if (fontTried) return;
        fontTried = true;
        if (!font.load()) return;
        std::vector<unsigned char> rgba(font.pixels.size() * 4);
        for (std::size_t i = 0; i < font.pixels.size(); ++i) rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = font.pixels[i];
        // The atlas is top-down; GL's v runs bottom-up, so v = y / height samples row y directly.
        fontTex = makeTexture(font.width, font.height, rgba.data(), false, false);
        glGenVertexArrays(1, &textVao);
        glBindVertexArray(textVao);
        glGenBuffers(1, &textVbo);
        glBindBuffer(GL_ARRAY_BUFFER, textVbo);
        attribute(0, 3, sizeof(GlyphVertex), offsetof(GlyphVertex, position));
        attribute(1, 2, sizeof(GlyphVertex), offsetof(GlyphVertex, uv));
        attribute(2, 4, sizeof(GlyphVertex), offsetof(GlyphVertex, color));
        glBindVertexArray(0);
    }
};

namespace {

struct SceneLists {
    std::vector<MeshRenderer*> renderers;
    std::vector<TextLabel*> labels;
    Camera* camera = nullptr;
    Light* light = nullptr;
};

void collect(const Node& n, SceneLists& out) {
    if (!n.activeSelf() || n.destroyed()) return;
    for (auto& c : n.components()) {
        Behaviour* b = c.get();
        if (!b->enabled()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(b)) out.renderers.push_back(r);
        else if (auto* cam = dynamic_cast<Camera*>(b)) {
            if (!out.camera || cam->depth > out.camera->depth) out.camera = cam;
        } else if (auto* l = dynamic_cast<Light*>(b)) {
            if (!out.light) out.light = l;
        } else if (auto* t = dynamic_cast<TextLabel*>(b)) out.labels.push_back(t);
    }
    for (auto& ch : n.children()) collect(*ch, out);
}

// Frustum planes (inward normals) from a view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    bool visible(const Vec3& c, float r) const {
        for (auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

float maxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

}  // namespace

Renderer::Renderer(Window& window) : window_(window), impl_(std::make_unique<Impl>()) {
    if (window_.isOpen()) {
        SDL_GL_MakeCurrent(window_.sdlWindow(), window_.glContext());
        impl_->init();
    } else {
        log::error("Renderer: no window to draw in");
    }
}

Renderer::~Renderer() {
    if (window_.isOpen()) SDL_GL_MakeCurrent(window_.sdlWindow(), window_.glContext());
    impl_.reset();
}

bool Renderer::ok() const { return impl_->ok; }

void Renderer::sceneUnloaded(World&) {
    if (window_.isOpen() && impl_->ok) impl_->sweep();
}

void Renderer::render(World& world) {
    stats_ = {};
    Impl& I = *impl_;
    const RenderSettings settings = forQuality(this->settings, world.qualityLevel);
    if (!window_.isOpen() || !I.ok) return;
    if (++I.frames % 300 == 0) I.sweep();

    SceneLists scene;
    for (auto& r : world.roots()) collect(*r, scene);
    const Window::Size size = window_.drawableSize();
    const int w = std::max(1, size.width), h = std::max(1, size.height);

    if (!scene.camera) {
        window_.bindFrameBuffer();
        glClearColor(0.05f, 0.05f, 0.06f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    stats_.hadCamera = true;
    const Camera& cam = *scene.camera;
    const float aspect = float(w) / float(h);
    const Vec3 camPos = cam.transform().position();
    const Quat camRot = cam.transform().rotation();
    const Mat4 view = cameraViewMatrix(camPos, camRot);
    const bool reversed = I.reversedDepth;
    const Mat4 proj = reversed ? reversedDepthProjection(cam.fieldOfView, aspect, cam.nearClip, cam.farClip)
                               : cameraProjection(cam.fieldOfView, aspect, cam.nearClip, cam.farClip);
    const GLenum nearer = reversed ? GL_GREATER : GL_LESS;
    const Mat4 viewProj = proj * view;
    const Frustum frustum(viewProj);

    // The sun.
    Vec3 sunDir = glm::normalize(Vec3(-0.45f, -0.75f, 0.5f));
    Vec3 sunColor = Vec3(1.0f, 0.95f, 0.86f) * 3.0f;
    bool shadows = true;
    if (scene.light) {
        sunDir = glm::normalize(scene.light->transform().forward());
        sunColor = toLinear(scene.light->color) * scene.light->intensity * 3.0f;
        shadows = scene.light->shadows;
    }
    if (settings.shadowDistance <= 0) shadows = false;
    const Vec3 clear = toLinear(Vec3(cam.clearColor));
    const Vec3 skyHorizon = glm::mix(clear, Vec3(1.0f), 0.25f) * 1.05f;
    const Vec3 skyZenith = clear * Vec3(0.45f, 0.62f, 1.0f) * 0.85f;
    const Vec3 groundColor = settings.ambientGround * 0.9f;

    // Gather what is drawn.
    std::vector<DrawItem> opaque, transparent, casters;
    const Vec3 camFwd = camRot * vec3::forward;
    for (MeshRenderer* r : scene.renderers) {
        GpuMesh* g = I.mesh(r->mesh);
        if (!g) continue;
        Mat4 model = r->transform().localToWorldMatrix();
        Vec3 centre = Vec3(model * Vec4(g->bounds.center, 1));
        float radius = g->bounds.radius * maxScale(model);
        static Material fallback("Default", {0.8f, 0.8f, 0.8f, 1});
        Material* first = r->sharedMaterial() ? r->sharedMaterial().get() : &fallback;
        // Shadows need no materials: the whole mesh casts at once.
        DrawItem item{r, g, {0, g->count}, first, model, glm::dot(centre - camPos, camFwd), centre, radius};
        if (r->castShadows && shadows && glm::length(centre - camPos) < settings.shadowDistance * 1.5f + radius)
            casters.push_back(item);
        if (!frustum.visible(centre, radius)) {
            ++stats_.culled;
            continue;
        }
        // One item per sub-mesh with its own material; one without takes the first.
        const std::size_t runs = std::max<std::size_t>(g->runs.size(), 1);
        for (std::size_t i = 0; i < runs; ++i) {
            if (!g->runs.empty()) {
                item.run = g->runs[i];
                if (item.run.count == 0) continue;
                Material* own = i < r->sharedMaterials.size() ? r->sharedMaterials[i].get() : nullptr;
                item.material = own ? own : first;
            }
            (item.material->color().w < 0.999f ? transparent : opaque).push_back(item);
        }
    }

    // Shadow pass: an orthographic box around a sphere in front of the camera, snapped to whole
    // texels so the shadow edges do not crawl as the camera moves.
    Mat4 lightViewProj(1);
    const float shadowRadius = settings.shadowDistance * 0.6f;
    const Vec3 shadowCentre = camPos + camFwd * (settings.shadowDistance * 0.4f);
    const int smSize = std::clamp(settings.shadowMapSize, 256, 4096);
    const float texelWorld = 2 * shadowRadius / float(smSize);
    if (shadows) {
        I.ensureShadowMap(smSize);
        Vec3 up = std::abs(sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        Mat4 lightView = glm::lookAtLH(Vec3(0), sunDir, up);
        Vec3 c = Vec3(lightView * Vec4(shadowCentre, 1));
        c.x = std::floor(c.x / texelWorld) * texelWorld;
        c.y = std::floor(c.y / texelWorld) * texelWorld;
        const float back = 200;  // casters behind the region, towards the sun
        Mat4 lightProj = glm::orthoLH_NO(c.x - shadowRadius, c.x + shadowRadius, c.y - shadowRadius, c.y + shadowRadius,
                                         c.z - shadowRadius - back, c.z + shadowRadius);
        lightViewProj = lightProj * lightView;
        Frustum lf(lightViewProj);

        glBindFramebuffer(GL_FRAMEBUFFER, I.shadowFbo);
        glViewport(0, 0, smSize, smSize);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);  // thin parts (fenders, plates) must cast from both sides
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.6f, 3.0f);  // slope-scaled bias
        glUseProgram(I.shadow.id);
        for (const DrawItem& d : casters) {
            if (!lf.visible(d.centre, d.radius)) continue;
            I.shadow.set("uMvp", lightViewProj * d.model);
            glBindVertexArray(d.mesh->vao);
            glDrawElements(GL_TRIANGLES, d.run.count, GL_UNSIGNED_INT, nullptr);
            ++stats_.shadowDrawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Main pass.
    I.ensureTargets(w, h, settings.msaaSamples, window_.maxSamples());
    glBindFramebuffer(GL_FRAMEBUFFER, I.msFbo);
    glViewport(0, 0, w, h);
    if (reversed) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glClearColor(skyHorizon.x, skyHorizon.y, skyHorizon.z, 1);
    glClearDepth(reversed ? 0.0 : 1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(nearer);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our triangles are clockwise seen from the front in a left-handed view
    if (I.samples) glEnable(GL_MULTISAMPLE);

    Program& P = I.lit;
    glUseProgram(P.id);
    P.set("uViewProj", viewProj);
    P.set("uSunDir", sunDir);
    P.set("uSunColor", sunColor);
    P.set("uSkyHorizon", skyHorizon);
    P.set("uSkyZenith", skyZenith);
    P.set("uGroundColor", groundColor);
    P.set("uCamPos", camPos);
    P.set("uAmbientSky", settings.ambientSky);
    P.set("uAmbientGround", settings.ambientGround);
    P.set("uFogDensity", settings.fogDensity);
    P.set("uFogStart", settings.fogStart);
    P.set("uLightViewProj", lightViewProj);
    P.set("uShadowTexel", texelWorld);
    P.set("uShadowCentre", shadowCentre);
    P.set("uShadowRadius", shadowRadius);
    P.set("uMainTex", 0);
    P.set("uBumpMap", 1);
    P.set("uShadowMap", 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadows ? I.shadowTex : 0);

    auto draw = [&](const DrawItem& d) {
        const Material& m = *d.material;
        P.set("uModel", d.model);
        P.set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(d.model))));
        P.set("uColor", toLinear(m.color()));
        Vec4 emission = m.hasColor("_EmissionColor") ? toLinear(m.getColor("_EmissionColor")) : Vec4(0);
        P.set("uEmission", Vec3(emission));
        P.set("uTexST", Vec4(m.mainTextureScale, m.mainTextureOffset));
        P.set("uGloss", std::clamp(m.getFloat("_Glossiness", 0.3f), 0.f, 1.f));
        P.set("uMetallic", std::clamp(m.getFloat("_Metallic", 0.f), 0.f, 1.f));
        P.set("uShadows", int(shadows && d.renderer->receiveShadows));
        glActiveTexture(GL_TEXTURE0);
        GLuint mainTex = I.texture(m.mainTexture(), true, I.whiteTex);
        glBindTexture(GL_TEXTURE_2D, mainTex);
        P.set("uDetail", int(mainTex == I.whiteTex && m.getFloat("_Detail", 1.f) > 0));
        TexturePtr bump = m.getTexture("_BumpMap");
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, I.texture(bump, false, I.flatNormalTex));
        P.set("uHasBump", int(bump != nullptr));
        P.set("uBumpScale", m.getFloat("_BumpScale", 1.f));
        bool twoSided = d.renderer->mesh->doubleSided;
        if (twoSided) glDisable(GL_CULL_FACE);
        // Decals and stickers pull themselves towards the camera instead of fighting the surface.
        float zOffset = m.getFloat("_ZOffset", 0.f);
        if (zOffset != 0) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            const float pull = reversed ? zOffset : -zOffset;
            glPolygonOffset(pull, pull);
        }
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.run.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::uintptr_t(d.run.first) * sizeof(std::uint32_t)));
        if (zOffset != 0) glDisable(GL_POLYGON_OFFSET_FILL);
        if (twoSided) glEnable(GL_CULL_FACE);
        ++stats_.drawCalls;
    };
    // Front to back for early depth rejection.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
    for (const DrawItem& d : opaque) draw(d);

    // Sky behind everything drawn.
    glDepthFunc(reversed ? GL_GEQUAL : GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(I.sky.id);
    I.sky.set("uInvViewProj", glm::inverse(viewProj));
    I.sky.set("uFarDepth", reversed ? 0.f : 1.f);
    I.sky.set("uRayDepths", reversed ? Vec2(1, 0) : Vec2(-1, 1));
    I.sky.set("uSunDir", sunDir);
    I.sky.set("uSunColor", sunColor);
    I.sky.set("uSkyHorizon", skyHorizon);
    I.sky.set("uSkyZenith", skyZenith);
    I.sky.set("uGroundColor", groundColor);
    glBindVertexArray(I.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(nearer);

    // Transparent surfaces, back to front.
    if (!transparent.empty()) {
        std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
        glUseProgram(P.id);
        for (const DrawItem& d : transparent) draw(d);
    }

    // World-space text labels.
    if (!scene.labels.empty()) {
        I.ensureFont();
        if (I.font.loaded()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_CULL_FACE);
            glUseProgram(I.text.id);
            I.text.set("uAtlas", 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, I.fontTex);
            glBindVertexArray(I.textVao);
            glBindBuffer(GL_ARRAY_BUFFER, I.textVbo);
            for (TextLabel* label : scene.labels) {
                if (label->text.empty()) continue;
                auto verts = I.font.layout(labelChars(label->text, label->color, label->richText), label->characterSize);
                if (verts.empty()) continue;
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(GlyphVertex)), verts.data(), GL_STREAM_DRAW);
                I.text.set("uMvp", viewProj * label->transform().localToWorldMatrix());
                glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
                ++stats_.labels;
            }
        }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    if (reversed) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glDepthFunc(GL_LESS);

    // Resolve the samples, then tonemap into the window's frame.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, I.resolveFbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    window_.bindFrameBuffer();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(I.tonemap.id);
    I.tonemap.set("uHdr", 0);
    I.tonemap.set("uExposure", settings.exposure);
    I.tonemap.set("uFarDepth", 1.f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, I.resolveTex);
    glBindVertexArray(I.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
}

RenderSettings forQuality(const RenderSettings& s, int qualityLevel) {
    RenderSettings out = s;
    if (qualityLevel <= 0) {
        out.msaaSamples = 0;
        out.shadowMapSize = std::min(s.shadowMapSize, 1024);
        out.shadowDistance = std::min(s.shadowDistance, 40.f);
    } else if (qualityLevel == 1) {
        out.msaaSamples = std::min(s.msaaSamples, 2);
    }
    return out;
}

Renderer* installRenderer(World& world, Window& window) {
    auto* r = world.ownService<Renderer>(std::make_unique<Renderer>(window));
    world.addSystem(r);
    return r;
}

NullRenderer* installNullRenderer(World& world) {
    auto* r = world.ownService<NullRenderer>(std::make_unique<NullRenderer>());
    world.addSystem(r);
    return r;
}

}  // namespace dl
