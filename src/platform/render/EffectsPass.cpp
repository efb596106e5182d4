// Drawing the effect pools: a quad per live particle facing the camera, a strip per skid mark
// lying on its surface, each as a centre and two half axes, so one shader serves both.
#include "platform/render/EffectsPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Particles.h"
#include "platform/render/ShaderSources.h"

namespace dl {

namespace {

// Per instance: centre and shape (0 soft disc, 1 strip), half axis u and fade, half axis v, colour.
constexpr int kFloats = 4 + 4 + 4 + 4;

// The corners come from gl_VertexID, so no vertex buffer holds them; the four attributes stay the
// same for all six vertices of a quad. Corner (-1, 1), for instance, lands at centre - u + v.
const char* const kEffectsVs = R"(#version 330 core
layout(location = 0) in vec4 aCentre;
layout(location = 1) in vec4 aAxisU;
layout(location = 2) in vec4 aAxisV;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vQuad;
out vec3 vWorld;
flat out vec4 vColor;
flat out float vShape;
void main() {
    // Two triangles from the vertex number: corners in -1..1.
    const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(-1, 1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(1, -1));
    vec2 q = corners[gl_VertexID];
    vec3 w = aCentre.xyz + aAxisU.xyz * q.x + aAxisV.xyz * q.y;
    vQuad = q;
    vWorld = w;
    vColor = vec4(aColor.rgb, aColor.a * aAxisU.w);
    vShape = aCentre.w;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Has no version line and relies on skyColor and uSunColor, which must come from the sky source
// placed before it in init. Halfway to the rim a disc's alpha is 0.5 squared, or 0.25. Fog grows
// with the square of distance: at density 0.0035 and start 25, a quad 225 m away has f = 0.7 and
// takes about 39% of the sky's colour.
const char* const kEffectsFs = R"(
in vec2 vQuad;
in vec3 vWorld;
flat in vec4 vColor;
flat in float vShape;
out vec4 fragColor;
uniform vec3 uCamPos;
uniform vec3 uAmbientSky;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uSunShare;  // how much of the sun a quad takes
void main() {
    float a;
    if (vShape < 0.5) {
        // Soft to its rim, densest at its heart: no quad edge ever shows.
        float r = length(vQuad);
        a = 1.0 - smoothstep(0.0, 1.0, r);
        a *= a;
    } else {
        a = 1.0 - smoothstep(0.55, 1.0, abs(vQuad.y));
    }
    a *= vColor.a;
    if (a < 0.004) discard;
    vec3 c = vColor.rgb * (uSunColor * uSunShare + uAmbientSky);
    vec3 v = normalize(uCamPos - vWorld);
    float f = max(length(vWorld - uCamPos) - uFogStart, 0.0) * uFogDensity;
    c = mix(c, skyColor(-v, false), 1.0 - exp(-f * f));
    fragColor = vec4(c, a);
}
)";

}  // namespace

bool EffectsPass::init() {
    const std::string header = "#version 330 core\n";
    // GLSL wants the version line before any other code, so the header goes first. A failed build
    // returns before any buffer is created.
    if (!program_.build(kEffectsVs, header + shaders::kSkyCommon + kEffectsFs, "effects")) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
                              reinterpret_cast<const void*>(std::uintptr_t(i) * 4 * sizeof(float)));
        // A divisor of 1 advances the attribute once per quad instead of once per vertex. Each row
        // is 64 bytes, with attributes at 0, 16, 32 and 48.
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    return true;
}

// Deletes GL objects, so the context that owns them must still be current.
EffectsPass::~EffectsPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    program_.release();
}

// Fills data_ with one row per visible quad and returns how many there are; submit uploads exactly
// that many.
int EffectsPass::pack(const Vec3& camFwd) {
    if (!program_.id || (pools.empty() && skids.empty())) return 0;
    std::size_t most = 0;
    for (const Particles* p : pools) most += p->slots().size();
    for (const SkidMarks* s : skids) most += s->marks().size();
    // Sized for every slot, dead ones included, so put needs no bounds check. The array never
    // shrinks, which saves reallocating it each frame.
    if (data_.size() < most * kFloats) data_.resize(most * kFloats);

    // The camera's right and up: quads face the screen.
    const Vec3 fwd = camFwd;
    Vec3 right = glm::cross(Vec3(0, 1, 0), fwd);
    // Looking straight up or down makes the cross product vanish, and normalising it would give
    // NaN; world x is used instead.
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : Vec3(1, 0, 0);
    const Vec3 up = glm::normalize(glm::cross(fwd, right));

    float* out = data_.data();
    int count = 0;
    auto put = [&](const Vec3& c, float shape, const Vec3& u, float fade, const Vec3& v, const Vec4& color) {
        const float row[kFloats] = {c.x, c.y, c.z, shape, u.x,     u.y,     u.z,     fade,
                                    v.x, v.y, v.z, 0,     color.x, color.y, color.z, color.w};
        std::copy(row, row + kFloats, out);
        out += kFloats;
        ++count;
    };
    // Instances blend in the order they are written, so particles are drawn over skid marks.
    // Neither group is sorted by distance.
    for (const SkidMarks* s : skids) {
        const Vec4 colour = toLinear(s->color);
        for (const SkidMarks::Mark& m : s->marks()) {
            if (m.alpha <= 0) continue;
            const Vec3 along = (m.to - m.from) * 0.5f;
            // Skips marks shorter than about 0.2 mm, which have no usable direction.
            if (glm::dot(along, along) < 1e-8f) continue;
            const Vec3 side = glm::cross(m.normal, along);
            if (glm::dot(side, side) < 1e-10f) continue;  // a strip standing on end shows nothing
            // Half the width, because the shader stretches each axis from -1 to 1.
            const Vec3 across = glm::normalize(side) * (m.width * 0.5f);
            // Lifted a little off the ground it lies on, against depth fighting.
            put((m.from + m.to) * 0.5f + m.normal * 0.02f, 1, along, m.alpha * s->fadeAt(m.age), across, colour);
        }
    }
    for (const Particles* p : pools) {
        for (const Particles::Particle& q : p->slots()) {
            // Also catches a particle with zero life at age 0, before the divisions by life below.
            if (q.age >= q.life || q.size <= 0) continue;
            // At age 0.1 of a life of 2, left is 0.95 and the fade-in is 0.5 + 0.2, giving a fade
            // of 0.665.
            const float left = 1 - q.age / q.life;
            // Fades in over its first tenth, so a burst never pops on.
            const float fade = left * std::min(1.0f, q.age / (0.1f * q.life) + 0.2f);
            // size is a half extent here, so the quad is twice that wide.
            put(q.position, 0, right * q.size, fade, up * q.size, toLinear(q.color));
        }
    }
    return count;
}

// Expects the rows of the latest pack call and this pass's program already in use, since a uniform
// is set below. nearer is the depth comparison that lets the closer surface win, which depends on
// the frame's depth direction.
void EffectsPass::submit(int count, GLenum nearer) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizeiptr bytes = GLsizeiptr(std::size_t(count) * kFloats * sizeof(float));
    if (bytes > bufferBytes_) {
        // Grows to the full size of data_ rather than to this frame's count, so later frames with
        // more live quads rarely need a new allocation.
        bufferBytes_ = GLsizeiptr(data_.size() * sizeof(float));
        glBufferData(GL_ARRAY_BUFFER, bufferBytes_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data_.data());

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(nearer);
    // Quads are still hidden by the scene but write no depth, so they do not cut holes in one
    // another. Writing is turned back on afterwards because the mask also governs depth clears.
    glDepthMask(GL_FALSE);
    program_.set("uSunShare", 0.35f);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Impl::effectsPass(const Frame& f, RenderStats& stats) {
    if (!effects) return;
    // Packing comes first, so a frame without visible effects changes no GL state. The program
    // must then be bound before its uniforms are set.
    const int count = effects->pack(f.camFwd);
    if (count == 0) return;
    glUseProgram(effects->program().id);
    setSceneUniforms(effects->program(), f);
    effects->submit(count, f.nearer);
    ++stats.drawCalls;
    stats.effects += count;
}

}  // namespace dl
