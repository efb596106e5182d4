#pragma once
// What the renderer keeps on the GL side. Private to platform/render.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MergedModel.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace dl {

class EffectsPass;

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    // False when a stage does not compile or link; the log names the program by `what`.
    bool build(const std::string& vs, const std::string& fs, const char* what);
    // Asked of GL once per name; -1 for a uniform the program lacks, which every set() then ignores.
    GLint loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    // Uniforms of the program in use: bind it with glUseProgram first.
    void set(const char* n, const Mat4& m) { glUniformMatrix4fv(loc(n), 1, GL_FALSE, glm::value_ptr(m)); }
    void set(const char* n, const glm::mat3& m) { glUniformMatrix3fv(loc(n), 1, GL_FALSE, glm::value_ptr(m)); }
    void set(const char* n, const Vec4& v) { glUniform4fv(loc(n), 1, glm::value_ptr(v)); }
    void set(const char* n, const Vec3& v) { glUniform3fv(loc(n), 1, glm::value_ptr(v)); }
    void set(const char* n, const Vec2& v) { glUniform2fv(loc(n), 1, glm::value_ptr(v)); }
    void set(const char* n, float v) { glUniform1f(loc(n), v); }
    void set(const char* n, int v) { glUniform1i(loc(n), v); }
    void set(const char* n, const Vec4* v, int count) { glUniform4fv(loc(n), count, glm::value_ptr(v[0])); }
    void release() {
        if (id) glDeleteProgram(id);
        id = 0;
    }
};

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

// A merged model's levels on the GL side, and this frame's copies of it.
struct GpuModel {
    std::weak_ptr<const MergedModel> owner;
    const MergedModel* model = nullptr;  // alive while a copy in this frame's lists holds it
    struct Level {
        GLuint vao = 0, vbo = 0, pieces = 0, ebo = 0;
    };
    Level levels[MergedModel::kLevels];  // as MergedModel::level numbers them
    std::uint64_t frame = 0;              // the last frame it was listed in
    // Copies drawn with each level, casting near and farther off (there with the far mesh); the
    // texel each list's data starts at.
    std::vector<MergedRenderer*> drawn[MergedModel::kLevels], casters, coarseCasters;
    int drawnFirst[MergedModel::kLevels] = {}, castersFirst = 0, coarseCastersFirst = 0;
    void clearLists() {
        for (auto& d : drawn) d.clear();
        casters.clear();
        coarseCasters.clear();
    }
};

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

// The largest scale along the matrix's axes.
inline float maxScale(const Mat4& m) {
    return std::sqrt(std::max(
        {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

struct GpuTexture {
    std::weak_ptr<Texture> owner;
    GLuint id = 0;
};

// All three pointers are borrowed, so an item must not outlive the objects it names.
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

struct SceneLists {
    std::vector<MeshRenderer*> renderers;
    std::vector<MergedRenderer*> models;
    std::vector<TextLabel*> labels;
    Camera* camera = nullptr;
    Light* light = nullptr;
    std::vector<Light*> extraLights;  // unshadowed, at most Light::kMaxExtraLights
    Sky* sky = nullptr;
};

struct Renderer::Impl {
    bool ok = false;
    // The lit programs in two variants: the sun alone, and the sun with the extra lights.
    Program lit, litLights, shadow, sky, tonemap, text, litModel, litModelLights, shadowModel;
    GLuint emptyVao = 0;
    GLuint whiteTex = 0, flatNormalTex = 0;
    // Scene targets: multisampled HDR colour + depth, resolved into a plain HDR texture.
    GLuint msFbo = 0, msColor = 0, msDepth = 0, resolveFbo = 0, resolveTex = 0;
    int targetW = 0, targetH = 0, samples = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::map<std::pair<const Texture*, bool>, GpuTexture> textures;
    std::unordered_map<const MergedModel*, GpuModel> models;
    std::vector<GpuModel*> modelsListed;  // this frame's, in the order first met
    std::vector<Vec4> copyData;           // this frame's texels of every listed copy
    // The copies' texels are read from a uniform block (a plain load in a shader, where a texture
    // fetch costs a sampler's work per vertex); a draw sees `copyBlock` of them from an offset GL
    // aligns to `copyAlign`, so a list larger than that is drawn in runs.
    GLuint copyBuf = 0;
    std::size_t copyCapacity = 0;
    int copyBlock = 0, copyAlign = 1;
    std::vector<Mat4> bonePose;
    FontAtlas font;
    // Each label's glyphs as laid out for its text, kept while it lives and says the same.
    struct LabelLayout {
        std::weak_ptr<char> life;
        std::string text;
        Vec4 color{0};
        float size = 0;
        bool rich = false;
        std::vector<GlyphVertex> vertices;
    };
    std::unordered_map<const TextLabel*, LabelLayout> labelLayouts;
    std::vector<GlyphVertex> labelVertices;  // the frame's, placed in the world
    bool fontTried = false;
    GLuint fontTex = 0, textVao = 0, textVbo = 0;
    std::uint64_t frames = 0;
    std::unique_ptr<EffectsPass> effects;  // null when its program did not build

    // Reversed depth (1 at the near plane, 0 at the far, in a float buffer) keeps distant surfaces
    // a few centimetres apart from fighting, even with a first-person camera's close near plane.
    bool reversedDepth = false;

    ~Impl();
    // Builds the programs and fallback textures; false (logged) when a program fails.
    bool init();
    static void releaseMesh(GpuMesh& m);
    void releaseTargets();
    // Mipmapped; rows bottom-up as GL reads them. Binds the new texture.
    static GLuint makeTexture(int w, int h, const unsigned char* rgba, bool srgb, bool repeat);
    // Uploaded on first use and kept while the Texture lives; `fallback` for a null or malformed one.
    GLuint texture(const TexturePtr& t, bool srgb, GLuint fallback);
    // Built and uploaded on first use and again after its version changes; null when nothing draws.
    GpuMesh* mesh(const MeshPtr& m);
    // Uploaded on first use, kept while the model lives; null when it draws nothing.
    GpuModel* model(const MergedModelPtr& m);
    static void releaseModel(GpuModel& m);
    // Frees the GL copies of meshes, models and textures that no longer exist.
    void sweep();
    // (Re)makes the scene buffers when size or samples change; fewer than 2 samples: none.
    void ensureTargets(int w, int h, int wantSamples, int maxSamples);
    // A size by size depth texture for comparison sampling, remade only when the size changes.
    void ensureShadowMap(int size);
    void releaseShadowMap();
    // Loads the label font once; a failed load is not tried again and labels go undrawn.
    void ensureFont();

    // The frame's passes, in order (Renderer.cpp).
    struct Frame;
    std::unique_ptr<Frame> frame;
    void gather(Frame& f, RenderStats& stats);
    // The merged models' copies (ModelPass.cpp): posed and listed, their part renderers marked as
    // drawn; their texels uploaded; drawn, and cast into the shadow map.
    void gatherModels(Frame& f, const Frustum& view, RenderStats& stats);
    bool poseCopy(MergedRenderer& copy, const Frame& f, Vec3& centre, float& radius);
    bool pieceFits(MergedRenderer& copy, int piece, const MeshRenderer& r);
    void uploadCopies(Frame& f);
    void drawModels(const Frame& f, RenderStats& stats);
    void drawModelShadows(const Frame& f, RenderStats& stats);
    // Binds the block to `copies` copies of `stride` texels from texel `first`, as many at a time as
    // it holds, telling `P` where in it they start, and calls draw(count) for each run.
    template <class Draw>
    void eachCopyRun(Program& P, int first, int stride, std::size_t copies, Draw&& draw);
    void setSceneUniforms(Program& p, const Frame& f);
    void shadowPass(Frame& f, RenderStats& stats);
    void opaquePass(Frame& f, RenderStats& stats);
    void skyPass(const Frame& f);
    void transparentPass(Frame& f, RenderStats& stats);
    void effectsPass(const Frame& f, RenderStats& stats);  // EffectsPass.cpp
    void labelPass(const Frame& f, RenderStats& stats);
    void tonemapPass(const Frame& f, Window& window);
    void drawLit(const Frame& f, const DrawItem& d, RenderStats& stats);
    Program& litFor(const Frame& f);
    Program& litModelFor(const Frame& f);
};

struct Renderer::Impl::Frame {
    SceneLists scene;
    int w = 1, h = 1;            // the window's pixels
    int sceneW = 1, sceneH = 1;  // the scene's, at the level's render scale
    Vec3 camPos{0, 0, 0};
    Vec3 camFwd{0, 0, 1};
    Mat4 viewProj{1};
    bool reversed = false;
    GLenum nearer = GL_LESS;
    Vec3 sunDir{0, 0, 1}, sunColor{0, 0, 0};
    bool shadows = true;
    // The unshadowed lights: (direction the light travels, 0) or (position, range), and colour.
    int lightCount = 0;
    Vec4 lightPos[Light::kMaxExtraLights]{}, lightColor[Light::kMaxExtraLights]{};
    Vec3 skyHorizon{0, 0, 0}, skyZenith{0, 0, 0}, groundColor{0, 0, 0};
    Vec3 ambientSky{0, 0, 0}, ambientGround{0, 0, 0};  // linear: the scene's Sky's or the settings'
    float fogDensity = 0, fogStart = 0;
    Mat4 lightViewProj{1};
    float shadowRadius = 0, texelWorld = 0;
    Vec3 shadowCentre{0, 0, 0};
    int smSize = 0;
    int maxSamples = 0;
    std::uint64_t number = 0;  // counts the renderer's frames from 1
    std::vector<DrawItem> opaque, transparent, casters;
    const RenderSettings* settings = nullptr;
};

inline Program& Renderer::Impl::litFor(const Frame& f) { return f.lightCount ? litLights : lit; }
inline Program& Renderer::Impl::litModelFor(const Frame& f) { return f.lightCount ? litModelLights : litModel; }

}  // namespace dl
