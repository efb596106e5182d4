/*
 * Builds, caches and frees the GL objects the renderer draws with: shader programs, textures,
 * vertex buffers, the scene and shadow targets and the font atlas. Meshes, merged models and
 * textures are uploaded on first request and then served from maps keyed by the object's address.
 * An entry also remembers its owner without keeping it alive, so a lookup can tell a dead object
 * from a new one at the same address, and sweep frees what has no owner left. The targets are
 * rebuilt only when their size or sample count changes. The calls here go straight to GL, so they
 * need the renderer's context current.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/EffectsPass.h"
#include "platform/render/RendererInternal.h"
#include "platform/render/ShaderSources.h"

namespace dl {

namespace {
// Returns 0 after logging the driver's message, with the failed shader object already deleted, so
// callers only test for zero. `what` serves only to name the shader in the log.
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

// GL records the buffer bound to GL_ARRAY_BUFFER at this moment along with the layout, and stores
// both in the bound vertex array. The vertex array and the right buffer must therefore be bound
// before the call; `offset` is a byte offset into that buffer, passed as a pointer because the GL
// signature asks for one.
void attribute(GLuint index, int floats, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, floats, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
}
}  // namespace

// Compiles both stages before testing either, so one run logs the errors of both. On a link
// failure `id` goes back to 0, which init uses to tell whether there is a program to set up.
bool Program::build(const std::string& vs, const std::string& fs, const char* what) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, what), f = compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) return false;
    id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    // An attached shader is only marked for deletion here; GL frees it once the program that holds
    // it is gone.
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

Renderer::Impl::~Impl() {
    // Dropped explicitly, ahead of the other GL objects, rather than with the members after this
    // body ends.
    effects.reset();
    for (auto& [k, m] : meshes) releaseMesh(m);
    for (auto& [k, m] : models) releaseModel(m);
    if (copyBuf) glDeleteBuffers(1, &copyBuf);
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
    releaseTargets();
    releaseShadowMap();
    for (GLuint t : {whiteTex, flatNormalTex, fontTex})
        if (t) glDeleteTextures(1, &t);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (textVao) glDeleteVertexArrays(1, &textVao);
    if (textVbo) glDeleteBuffers(1, &textVbo);
    for (Program* p : {&lit, &litLights, &shadow, &sky, &tonemap, &text, &litModel, &litModelLights, &shadowModel})
        p->release();
}

// The handles are zeroed, so releasing the same mesh twice does nothing the second time.
void Renderer::Impl::releaseMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m.vao = m.vbo = m.ebo = 0;
}

// Clears each handle as it goes: ensureTargets takes a zero `msFbo` to mean that everything must
// be made again.
void Renderer::Impl::releaseTargets() {
    for (GLuint* f : {&msFbo, &resolveFbo})
        if (*f) glDeleteFramebuffers(1, f), *f = 0;
    for (GLuint* r : {&msColor, &msDepth})
        if (*r) glDeleteRenderbuffers(1, r), *r = 0;
    if (resolveTex) glDeleteTextures(1, &resolveTex), resolveTex = 0;
    targetW = targetH = 0;
}

namespace {
// The source with the copies' block sized: its array's length defined after the version line.
std::string withCopyBlock(const char* source, int vec4s) {
    // GLSL wants the version directive before anything else, so the define goes in after the first
    // newline. The source must therefore open with its version line. A block of 4096 gives
    // "#define DL_COPY_VEC4S 4096" as the second line.
    std::string s(source);
    s.insert(s.find('\n') + 1, "#define DL_COPY_VEC4S " + std::to_string(vec4s) + "\n");
    return s;
}
}  // namespace

bool Renderer::Impl::init() {
    std::string header = "#version 330 core\n";
    using namespace shaders;
    // 64 KiB where GL allows it (GLES 3 promises 16).
    GLint blockBytes = 0, align = 0;
    // Both limits come back in bytes and are kept in Vec4 units of 16 bytes. A 65536-byte block
    // holds 4096 of them and a 16384-byte one 1024.
    glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
    copyBlock = std::clamp(int(blockBytes), 16384, 65536) / int(sizeof(Vec4));
    // Rounded up, so that an offset at a multiple of `copyAlign` vectors meets the driver's
    // alignment: 256 bytes gives (256 + 15) / 16 = 16 vectors, and 4 bytes gives 1.
    copyAlign = std::max(1, int((align + GLint(sizeof(Vec4)) - 1) / GLint(sizeof(Vec4))));
    const std::string litFs = header + kSkyCommon + kLitFs;
    // The same fragment source built a second time with the lights compiled in. The define has to
    // follow the version line in `header` and come before the code that tests it.
    const std::string litLightsFs = header + "#define DL_EXTRA_LIGHTS\n" + kSkyCommon + kLitFs;
    const std::string modelVs = withCopyBlock(kModelVs, copyBlock);
    // The chain stops at the first program that fails, leaving the later ones unbuilt; hence the
    // check of `id` before the block binding below.
    ok = lit.build(kLitVs, litFs, "lit") && litLights.build(kLitVs, litLightsFs, "lit with lights") &&
         shadow.build(kShadowVs, kShadowFs, "shadow") && sky.build(kFullscreenVs, header + kSkyCommon + kSkyFs, "sky") &&
         tonemap.build(kFullscreenVs, kTonemapFs, "tonemap") && text.build(kTextVs, kTextFs, "text") &&
         litModel.build(modelVs, litFs, "merged model") &&
         litModelLights.build(modelVs, litLightsFs, "merged model with lights") &&
         shadowModel.build(withCopyBlock(kModelShadowVs, copyBlock), kShadowFs, "merged model shadow");
    // The three merged-model programs read their "Copies" block from binding point 0, so one bound
    // buffer range serves whichever of them is in use.
    for (Program* p : {&litModel, &litModelLights, &shadowModel})
        if (p->id) glUniformBlockBinding(p->id, glGetUniformBlockIndex(p->id, "Copies"), 0);
    glGenVertexArrays(1, &emptyVao);
    // Reversed depth needs glClipControl, core since GL 4.5 and otherwise an extension.
    // ensureTargets picks a floating-point depth buffer when this is set.
    reversedDepth = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    const unsigned char white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
    whiteTex = makeTexture(1, 1, white, false, false);
    flatNormalTex = makeTexture(1, 1, flat, false, false);
    // Without its pass the game still draws, only without dust and marks.
    effects = std::make_unique<EffectsPass>();
    if (!effects->init()) effects.reset();
    return ok;
}

// Leaves the new texture bound to the active unit. With `srgb` the GPU turns the colour channels
// to linear light when sampling and leaves alpha alone, so colour maps and data maps need
// different values here.
GLuint Renderer::Impl::makeTexture(int w, int h, const unsigned char* rgba, bool srgb, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter below reads mipmaps; without the full chain the texture would be
    // incomplete and could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// A texture whose pixel array is shorter than its size claims gives the fallback, since the upload
// would read past the end. A 4 × 4 texture needs 64 bytes.
GLuint Renderer::Impl::texture(const TexturePtr& t, bool srgb, GLuint fallback) {
    if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < std::size_t(t->width) * t->height * 4)
        return fallback;
    // The colour space is part of the key, so one Texture used both as colour and as data is
    // uploaded twice, each with its own format.
    auto key = std::make_pair(t.get(), srgb);
    auto it = textures.find(key);
    if (it != textures.end()) {
        // Only the owner is checked, not the pixels: a Texture counts as fixed once it has been
        // uploaded. An expired owner means another texture now sits at the old address.
        if (!it->second.owner.expired()) return it->second.id;
        glDeleteTextures(1, &it->second.id);
        textures.erase(it);
    }
    // Texture rows run bottom-up like GL's, so no flip.
    GLuint id = makeTexture(t->width, t->height, t->rgba.data(), srgb, t->repeat);
    textures[key] = {t, id};
    return id;
}

// Returns null for a mesh with nothing to draw. Such a mesh is still stored, so asking again at
// the same version does not repeat the work. A changed version releases the old buffers and
// uploads everything anew.
GpuMesh* Renderer::Impl::mesh(const MeshPtr& m) {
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
        // Copies whole triangles only. With 7 indices it takes those at 0 and 3 and leaves the
        // last one out, since 6 + 2 is not below 7.
        auto keep = [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k + 2 < to; k += 3)
                if (m->indices[k] < n && m->indices[k + 1] < n && m->indices[k + 2] < n)
                    idx.insert(idx.end(), {m->indices[k], m->indices[k + 1], m->indices[k + 2]});
        };
        g.runs.clear();
        if (m->subMeshes.empty()) keep(0, m->indices.size());
        // One run per sub-mesh, even when it is left empty, so that run i still belongs to
        // sub-mesh i. The starts count the kept indices: if sub-meshes of 6 and 9 indices lose one
        // triangle from the first, the runs are {0, 3} and {3, 9}.
        for (const Mesh::SubMesh& sub : m->subMeshes) {
            const auto first = GLsizei(idx.size());
            keep(sub.firstIndex,
                 std::min<std::size_t>(std::size_t(sub.firstIndex) + sub.indexCount, m->indices.size()));
            g.runs.push_back({first, GLsizei(idx.size()) - first});
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->vertices.size() * sizeof(MeshVertex)), m->vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &g.ebo);
        // The element buffer binding belongs to the vertex array, so it must be bound while
        // `g.vao` is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        attribute(3, 4, sizeof(MeshVertex), offsetof(MeshVertex, tangent));
        // Unbound so that a later element buffer binding does not land in this mesh's vertex
        // array.
        glBindVertexArray(0);
        g.count = GLsizei(idx.size());
        g.bounds = meshBounds(*m);
    }
    auto& stored = meshes[m.get()] = g;
    return stored.count ? &stored : nullptr;
}

// Resets each level to its empty state after deleting its objects, so no stale handle stays
// behind.
void Renderer::Impl::releaseModel(GpuModel& m) {
    for (GpuModel::Level* l = m.levels; l != m.levels + MergedModel::kLevels; ++l) {
        if (l->vao) glDeleteVertexArrays(1, &l->vao);
        for (GLuint* b : {&l->vbo, &l->pieces, &l->ebo})
            if (*b) glDeleteBuffers(1, b);
        *l = {};
    }
}

// Unlike mesh, this compares no version: an entry stays good for as long as its owner lives, and a
// changed model has to arrive as a new MergedModel.
GpuModel* Renderer::Impl::model(const MergedModelPtr& m) {
    if (!m) return nullptr;
    auto it = models.find(m.get());
    if (it != models.end()) {
        if (!it->second.owner.expired()) return &it->second;
        releaseModel(it->second);
        models.erase(it);
    }
    GpuModel& g = models[m.get()];
    g.owner = m;
    g.model = m.get();
    auto upload = [](const MergedModel::Level& from, GpuModel::Level& to) {
        // An empty level keeps its handles unset; it gets no vertex array.
        if (from.indices.empty()) return;
        glGenVertexArrays(1, &to.vao);
        glBindVertexArray(to.vao);
        glGenBuffers(1, &to.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, to.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(from.vertices.size() * sizeof(MeshVertex)), from.vertices.data(),
                     GL_STATIC_DRAW);
        attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        attribute(3, 4, sizeof(MeshVertex), offsetof(MeshVertex, tangent));
        glGenBuffers(1, &to.pieces);
        glBindBuffer(GL_ARRAY_BUFFER, to.pieces);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(from.pieceOf.size() * sizeof(float)), from.pieceOf.data(),
                     GL_STATIC_DRAW);
        // Piece numbers sit in a buffer of their own, one float per vertex beside the MeshVertex
        // data. The attribute call must come while `to.pieces` is the bound array buffer, or it
        // would read from the vertices.
        attribute(4, 1, sizeof(float), 0);
        glGenBuffers(1, &to.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, to.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(from.indices.size() * 4), from.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
    };
    for (int i = 0; i < MergedModel::kLevels; ++i) upload(m->level(i), g.levels[i]);
    return &g;
}

namespace {
// Drops the entries whose owner has gone, releasing each first.
template <class Map, class Release>
void dropExpired(Map& map, Release release) {
    // The release comes before the erase because the handles live in the entry. Erasing returns
    // the next iterator, so the loop steps forward itself only when it keeps an entry.
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.owner.expired()) {
            release(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

void Renderer::Impl::sweep() {
    // The frame's lists may name a model about to go.
    for (GpuModel* g : modelsListed) g->clearLists();
    modelsListed.clear();
    dropExpired(models, releaseModel);
    dropExpired(meshes, releaseMesh);
    dropExpired(textures, [](GpuTexture& t) { glDeleteTextures(1, &t.id); });
    std::erase_if(labelLayouts, [](const auto& l) { return l.second.life.expired(); });
}

// Does nothing when size and samples still match. When it does rebuild, it leaves `resolveFbo`
// bound, so the caller must bind the framebuffer it wants to draw into.
void Renderer::Impl::ensureTargets(int w, int h, int wantSamples, int maxSamples) {
    // Wanting 8 samples where 4 are allowed gives 4; wanting 1 gives 0, which GL takes as a plain
    // single-sampled buffer.
    int s = std::min(wantSamples, maxSamples);
    if (s < 2) s = 0;
    if (msFbo && w == targetW && h == targetH && s == samples) return;
    releaseTargets();
    targetW = w;
    targetH = h;
    samples = s;
    glGenRenderbuffers(1, &msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor);
    // A packed float format: it holds light brighter than 1 but neither alpha nor negative values.
    // Colour and depth must share one sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_R11F_G11F_B10F, w, h);
    glGenRenderbuffers(1, &msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, reversedDepth ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24,
                                     w, h);
    glGenFramebuffers(1, &msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::error("Renderer: the scene buffer is incomplete");
    glGenTextures(1, &resolveTex);
    glBindTexture(GL_TEXTURE_2D, resolveTex);
    // Allocated without data; its contents are undefined until the scene is resolved into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R11F_G11F_B10F, w, h, 0, GL_RGB, GL_FLOAT, nullptr);
    // Linear: a scene drawn below the window's size is stretched smoothly by the tonemap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex, 0);
}

void Renderer::Impl::releaseShadowMap() {
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo), shadowFbo = 0;
    if (shadowTex) glDeleteTextures(1, &shadowTex), shadowTex = 0;
    shadowSize = 0;
}

// Rebuilds only on a change of size, and then leaves `shadowFbo` bound.
void Renderer::Impl::ensureShadowMap(int size) {
    if (shadowFbo && size == shadowSize) return;
    releaseShadowMap();
    shadowSize = size;
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling compares a reference depth with the stored one and gives 1 where the reference is
    // less or equal. With linear filtering the results of neighbouring texels may be blended,
    // which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so drawing and reading colour are turned off; GL 3.3 would
    // otherwise call the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

void Renderer::Impl::ensureFont() {
    if (fontTried) return;
    // Set before the load, so a font that cannot be loaded is tried once and not at every call.
    fontTried = true;
    if (!font.load()) return;
    std::vector<unsigned char> rgba(font.pixels.size() * 4);
    // The coverage byte goes into all four channels, which makes white text with its colour
    // already multiplied by alpha: a coverage of 128 becomes (128, 128, 128, 128).
    for (std::size_t i = 0; i < font.pixels.size(); ++i)
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = font.pixels[i];
    // The atlas is top-down; GL's v runs bottom-up, so v = y / height samples row y directly.
    fontTex = makeTexture(font.width, font.height, rgba.data(), false, false);
    glGenVertexArrays(1, &textVao);
    glBindVertexArray(textVao);
    glGenBuffers(1, &textVbo);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    // The layout is recorded against `textVbo` while it is still empty; glyphs uploaded to that
    // same buffer later need no new setup.
    attribute(0, 3, sizeof(GlyphVertex), offsetof(GlyphVertex, position));
    attribute(1, 2, sizeof(GlyphVertex), offsetof(GlyphVertex, uv));
    attribute(2, 4, sizeof(GlyphVertex), offsetof(GlyphVertex, color));
    glBindVertexArray(0);
}

}  // namespace dl
