// The merged models' copies: each posed and coloured from its part renderers, listed by model and
// level of detail, its texels written into one uniform buffer for the frame, and every list drawn in
// one instanced call per surface (see MergedModel.h).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/render/RendererInternal.h"

namespace dl {

namespace {

// Has to equal the number of Vec4s uploadCopies pushes for a drawn piece, since it sets the stride
// between copies: a model of 10 pieces takes 60 texels a copy.
constexpr int kTexelsPerPiece = 6;   // pose rows, colour, gloss and the like, glow
// The shadow lists stop after the pose, so their stride is half that of the drawn lists.
constexpr int kShadowTexels = 3;     // pose rows
// Compared with the distance to the copy's centre less its radius.
constexpr float kFineShadowDistance = 12;

// glm stores columns, so m[c][i] walks along row i. Three rows carry an affine pose whole, its
// fourth row being 0, 0, 0, 1.
Vec4 row(const Mat4& m, int i) { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }

// Counts only a texture whose pixels are all there at four bytes each: 64 by 64 needs 16384. The
// factors are widened before multiplying, so large sizes don't overflow int.
bool hasTexture(const TexturePtr& t) {
    return t && t->width > 0 && t->height > 0 && t->rgba.size() >= std::size_t(t->width) * std::size_t(t->height) * 4;
}

// The material the renderer would draw the part's sub-mesh k with on its own.
const Material& materialFor(const MeshRenderer& r, int k) {
    const Material* first = r.sharedMaterial() ? r.sharedMaterial().get() : fallbackMaterial().get();
    // A mesh without sub-meshes, a slot past the end and an empty slot all come down to the first
    // material, or the fallback when there is none.
    if (!r.mesh || r.mesh->subMeshes.empty() || std::size_t(k) >= r.sharedMaterials.size() ||
        !r.sharedMaterials[std::size_t(k)])
        return *first;
    return *r.sharedMaterials[std::size_t(k)];
}

}  // namespace

// Tells whether part material and baked surface still agree well enough for the shared draw, and
// refreshes the piece's cached colour, params and glow. The work is redone only when the material,
// either revision, or the texture's scale or offset differs from the last call; otherwise the
// stored answer stands.
bool Renderer::Impl::pieceFits(MergedRenderer& copy, int i, const MeshRenderer& r) {
    const MergedModel& m = *copy.model;
    const MergedModel::Piece& piece = m.pieces[std::size_t(i)];
    const Material& surface = *m.detailed.surfaces[std::size_t(piece.surface)].material;
    const Material& mat = materialFor(r, piece.subMesh);
    MergedRenderer::PieceState& s = copy.pieceStates[std::size_t(i)];
    if (&mat == s.material && mat.revision() == s.revision && surface.revision() == s.surfaceRevision &&
        mat.mainTextureScale == s.textureScale && mat.mainTextureOffset == s.textureOffset)
        return s.fits;
    s.material = &mat;
    s.revision = mat.revision();
    s.surfaceRevision = surface.revision();
    s.textureScale = mat.mainTextureScale;
    s.textureOffset = mat.mainTextureOffset;
    // A see-through part belongs to the blended pass, drawn back to front on its own.
    s.fits = mat.sameSurface(surface) && mat.color().w >= 0.999f;
    s.colour = toLinear(mat.color());
    // An explicit _Detail wins; without one, detail is on for untextured materials and off for
    // textured ones.
    const bool detail = mat.getFloat("_Detail", hasTexture(mat.mainTexture()) ? 0.f : 1.f) > 0;
    s.params = {std::clamp(mat.getFloat("_Glossiness", 0.3f), 0.f, 1.f),
                std::clamp(mat.getFloat("_Metallic", 0.f), 0.f, 1.f), detail ? 1.f : 0.f, piece.textureShade};
    // The fourth component stays free here: uploadCopies puts the part's receive-shadows flag
    // there.
    s.emission = mat.hasColor("_EmissionColor") ? Vec4(Vec3(toLinear(mat.getColor("_EmissionColor"))), 0) : Vec4(0);
    return s.fits;
}

// Fills partStates for this frame and gives a world sphere round the copy. On false the state may
// be half written, so the caller must not list the copy; gatherModels then leaves its renderers
// unmarked.
bool Renderer::Impl::poseCopy(MergedRenderer& copy, const Frame&, Vec3& centre, float& radius) {
    const MergedModel& m = *copy.model;
    if (copy.bones.size() < std::size_t(m.bones) || copy.parts.size() != m.parts.size() ||
        copy.partStates.size() != m.parts.size() || copy.pieceStates.size() != m.pieces.size())
        return false;
    // Scratch shared by the copies: it holds one copy's poses, and the next call overwrites them.
    bonePose.resize(std::size_t(m.bones));
    // Starts inside out, so the first bone with bounds sets both corners.
    Vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t b = 0; b < std::size_t(m.bones); ++b) {
        Node* n = copy.bones[b].get();
        if (!n || n->destroyed()) return false;
        bonePose[b] = n->transform().localToWorldMatrix();
        const Bounds& bb = m.boneBounds[b];
        if (bb.radius <= 0) continue;
        const Vec3 c(bonePose[b] * Vec4(bb.center, 1));
        const float r = bb.radius * maxScale(bonePose[b]);
        lo = glm::min(lo, c - Vec3(r));
        hi = glm::max(hi, c + Vec3(r));
    }
    // Still inside out means no bone had bounds. One axis is enough to test, as the three are
    // widened together.
    if (lo.x > hi.x) return false;
    // The sphere passes through the box's corners: a box of 2 by 2 by 1 has a diagonal of 3 and so
    // a radius of 1.5.
    centre = (lo + hi) * 0.5f;
    radius = glm::length(hi - lo) * 0.5f;

    for (std::size_t p = 0; p < m.parts.size(); ++p) {
        MergedRenderer::PartState& s = copy.partStates[p];
        // Each part ends in one of three states: neither flag (hidden, drawn by nobody), own (left
        // to its own renderer) or shown (drawn with the copy).
        s.shown = s.own = false;
        MeshRenderer* r = copy.parts[p].get();
        if (!r || !r->enabled() || r->node().destroyed() || !r->node().activeInHierarchy()) continue;
        // A swapped or rebuilt mesh no longer matches the merged vertices, so the part goes back
        // to its renderer.
        if (r->mesh != m.parts[p].mesh || !r->mesh || r->mesh->version != m.meshVersions[p]) {
            s.own = true;
            continue;
        }
        // Part p owns the pieces from firstPiece[p] up to firstPiece[p + 1], so the table has one
        // entry more than there are parts. One misfit hands over the whole part, because a
        // renderer can't draw just some of its sub-meshes.
        for (int i = m.firstPiece[p]; i < m.firstPiece[p + 1] && !s.own; ++i) s.own = !pieceFits(copy, i, *r);
        if (s.own) continue;
        // Placed as baked, its bone's pose serves; moved on its bone since, its own.
        const bool asBaked = s.depth >= 0 && chainStamp(r->node(), s.depth) == s.bakedStamp;
        // Merged vertices are stored in bone space. For a moved part, toBone[p] first takes them
        // back to the part's own space, then the part's current matrix places them.
        const Mat4 pose = asBaked ? bonePose[std::size_t(m.parts[p].bone)]
                                  : r->transform().localToWorldMatrix() * m.toBone[p];
        for (int k = 0; k < 3; ++k) s.rows[k] = row(pose, k);
        s.shown = true;
        s.casts = r->castShadows;
        s.receives = r->receiveShadows;
    }
    return true;
}

// Runs before uploadCopies and the draw passes, which read the lists, poses and piece states it
// leaves behind.
void Renderer::Impl::gatherModels(Frame& f, const Frustum& view, RenderStats& stats) {
    const RenderSettings& settings = *f.settings;
    // Only models listed last time have lists to empty, so this must come before modelsListed is
    // cleared.
    for (GpuModel* g : modelsListed) g->clearLists();
    modelsListed.clear();
    const Frustum light(f.lightViewProj);
    // A caster distance of 0 or less means one and a half times the shadow distance: 40 gives 60.
    const float casterReach = settings.shadowCasterDistance > 0 ? settings.shadowCasterDistance
                                                                : settings.shadowDistance * 1.5f;
    for (MergedRenderer* copy : f.scene.models) {
        GpuModel* g = model(copy->model);
        Vec3 centre;
        float radius = 0;
        // A model whose one copy would not fit the block draws its parts as renderers.
        const bool fits = copy->model && int(copy->model->pieces.size()) * kTexelsPerPiece <= copyBlock - copyAlign;
        // The order matters: fits is false for a null model, which keeps poseCopy from
        // dereferencing it.
        if (!g || !fits || !poseCopy(*copy, f, centre, radius)) continue;
        for (std::size_t p = 0; p < copy->parts.size(); ++p)
            if (MeshRenderer* r = copy->parts[p].get(); r && !copy->partStates[p].own) r->mergedFrame = f.number;
        // The frame stamp lists a model once, at its first posed copy, however many follow.
        if (g->frame != f.number) {
            g->frame = f.number;
            g->model = copy->model.get();
            modelsListed.push_back(g);
        }
        const float distance = glm::length(centre - f.camPos);
        // The farthest level whose distance the copy is past, of those the model has.
        const float from[MergedModel::kLevels] = {0, settings.middleDetailDistance, settings.farDetailDistance,
                                                  settings.farthestDetailDistance};
        // With distances of 20, 50 and 120, a copy of radius 2 at 60 is past 22 and 52 but not
        // 122, so it takes level 2. A distance of 0 switches a level off, and a level without
        // surfaces is passed over, leaving the nearer choice.
        int lod = 0;
        for (int i = 1; i < MergedModel::kLevels; ++i)
            if (from[i] > 0 && distance > from[i] + radius && !g->model->level(i).surfaces.empty()) lod = i;
        const bool far = lod >= 2;
        if (view.visible(centre, radius)) {
            g->drawn[lod].push_back(copy);
            ++(far ? stats.farCopies : stats.fullCopies);
            // Middle copies are counted among the full ones too.
            stats.middleCopies += lod == 1;
        } else {
            // Out of view is not out of the shadow pass: the copy may still cast into view, so the
            // test below runs regardless.
            ++stats.culled;
        }
        // Copies past the casting distance cast none, whatever their mesh; past a few metres the
        // far mesh's cells are finer than the shadow map's texels.
        if (f.shadows && copy->castShadows && distance < casterReach + radius && light.visible(centre, radius)) {
            const bool coarse = (far || distance > kFineShadowDistance + radius) && !g->model->simple.surfaces.empty();
            (coarse ? g->coarseCasters : g->casters).push_back(copy);
        }
    }
}

// Lays the lists end to end in copyData and records where each starts, counted in Vec4s. Within a
// list the order is copy by copy, then piece by piece, which the stride arithmetic of the draws
// relies on.
void Renderer::Impl::uploadCopies(Frame&) {
    copyData.clear();
    auto write = [this](const std::vector<MergedRenderer*>& copies, bool shadow) {
        const int first = int(copyData.size());
        for (MergedRenderer* copy : copies) {
            const MergedModel& m = *copy->model;
            for (std::size_t i = 0; i < m.pieces.size(); ++i) {
                const MergedRenderer::PartState& s = copy->partStates[std::size_t(m.pieces[i].part)];
                const bool shown = s.shown && (!shadow || s.casts);
                // A hidden piece keeps its place, so the stride stays constant; zero rows collapse
                // its triangles to a point and nothing is rasterised.
                for (int k = 0; k < 3; ++k) copyData.push_back(shown ? s.rows[k] : Vec4(0));
                if (shadow) continue;
                const MergedRenderer::PieceState& ps = copy->pieceStates[i];
                copyData.push_back(ps.colour);
                copyData.push_back(ps.params);
                copyData.push_back({Vec3(ps.emission), s.receives ? 1.f : 0.f});
            }
        }
        return first;
    };
    for (GpuModel* g : modelsListed) {
        for (int i = 0; i < MergedModel::kLevels; ++i) g->drawnFirst[i] = write(g->drawn[i], false);
        g->castersFirst = write(g->casters, true);
        g->coarseCastersFirst = write(g->coarseCasters, true);
    }
    if (copyData.empty()) return;
    if (!copyBuf) glGenBuffers(1, &copyBuf);
    glBindBuffer(GL_UNIFORM_BUFFER, copyBuf);
    // A block's worth past the end, so a run bound near it never reaches beyond the buffer; grown
    // with room to spare, so a room filling up remakes it a few times at most.
    const std::size_t need = copyData.size() + std::size_t(copyBlock);
    if (need > copyCapacity) {
        copyCapacity = need * 3 / 2;
        // Allocating anew drops the old contents, which is harmless because the whole frame's data
        // is written right after.
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(copyCapacity * sizeof(Vec4)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(copyData.size() * sizeof(Vec4)), copyData.data());
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

// Splits a list into runs that fit one uniform block and calls draw with each run's instance
// count, after binding its range and setting uFirst.
template <class Draw>
void Renderer::Impl::eachCopyRun(Program& P, int first, int stride, std::size_t copies, Draw&& draw) {
    // One alignment step is held back because a run may start up to copyAlign - 1 texels into its
    // block. With a block of 4096, an alignment of 16 and a stride of 60, 4080 / 60 gives 68
    // copies, so 150 go out as 68, 68 and 14. The floor of 1 keeps the loop advancing.
    const std::size_t perRun = std::size_t(std::max(1, (copyBlock - copyAlign) / std::max(stride, 1)));
    for (std::size_t done = 0; done < copies;) {
        const std::size_t n = std::min(copies - done, perRun);
        const int at = first + int(done) * stride;
        // OpenGL accepts only aligned offsets for a uniform range, so the start is rounded down
        // and uFirst makes up the rest: with an alignment of 16, texel 4100 binds at 4096 with
        // uFirst 4.
        const int base = at - at % copyAlign;
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, copyBuf, GLintptr(base) * GLintptr(sizeof(Vec4)),
                          GLsizeiptr(copyBlock) * GLsizeiptr(sizeof(Vec4)));
        P.set("uFirst", at - base);
        draw(GLsizei(n));
        done += n;
    }
}

void Renderer::Impl::drawModels(const Frame& f, RenderStats& stats) {
    if (modelsListed.empty()) return;
    Program& P = litModelFor(f);
    glUseProgram(P.id);
    setSceneUniforms(P, f);
    P.set("uShadows", int(f.shadows));
    P.set("uMottle", int(f.settings->surfaceDetail));
    auto drawLevel = [&](const MergedModel& m, const MergedModel::Level& level, const GpuModel::Level& gl, int first,
                         std::size_t copies, bool far) {
        if (copies == 0) return;
        const int stride = int(m.pieces.size()) * kTexelsPerPiece;
        P.set("uStride", stride);
        P.set("uFar", int(far));
        glBindVertexArray(gl.vao);
        for (const MergedModel::Surface& s : level.surfaces) {
            // Far levels ignore materials: they get the white texture, flat normals and no depth
            // offset, leaving colour to the per-piece texels.
            const Material* mat = far ? nullptr : s.material.get();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, mat ? texture(mat->mainTexture(), true, whiteTex) : whiteTex);
            const TexturePtr bump = mat && f.settings->surfaceDetail ? mat->getTexture("_BumpMap") : nullptr;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, texture(bump, false, flatNormalTex));
            P.set("uHasBump", int(bump != nullptr));
            P.set("uBumpScale", mat ? mat->getFloat("_BumpScale", 1.f) : 1.f);
            P.set("uTexST", mat ? Vec4(mat->mainTextureScale, mat->mainTextureOffset) : Vec4(1, 1, 0, 0));
            if (s.doubleSided) glDisable(GL_CULL_FACE);
            const float zOffset = mat ? mat->getFloat("_ZOffset", 0.f) : 0.f;
            if (zOffset != 0) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                // A positive _ZOffset pulls the surface towards the camera. Nearer means smaller
                // depth normally and greater depth when reversed, hence the change of sign.
                const float pull = f.reversed ? zOffset : -zOffset;
                glPolygonOffset(pull, pull);
            }
            // With an index buffer in the vertex array, the pointer argument is a byte offset:
            // index 300 starts at byte 1200.
            const void* start = reinterpret_cast<const void*>(std::uintptr_t(s.firstIndex) * sizeof(std::uint32_t));
            eachCopyRun(P, first, stride, copies, [&](GLsizei n) {
                glDrawElementsInstanced(GL_TRIANGLES, GLsizei(s.indexCount), GL_UNSIGNED_INT, start, n);
                ++stats.drawCalls;
            });
            if (zOffset != 0) glDisable(GL_POLYGON_OFFSET_FILL);
            if (s.doubleSided) glEnable(GL_CULL_FACE);
        }
    };
    // The limit of 2 must agree with the one for far in gatherModels, which also decides the far
    // count and the coarse casters.
    for (GpuModel* g : modelsListed)
        for (int i = 0; i < MergedModel::kLevels; ++i)
            drawLevel(*g->model, g->model->level(i), g->levels[i], g->drawnFirst[i], g->drawn[i].size(), i >= 2);
    glBindVertexArray(0);
}

// Draws each level's whole index list in one go, since depth needs no materials. Uses the lists
// and starting texels left by gatherModels and uploadCopies.
void Renderer::Impl::drawModelShadows(const Frame& f, RenderStats& stats) {
    Program& P = shadowModel;
    bool bound = false;
    auto cast = [&](const GpuModel& g, const GpuModel::Level& level, std::size_t indices, int first,
                    std::size_t copies) {
        if (copies == 0) return;
        // The program is bound at the first list with copies, so a frame without model casters
        // changes no program.
        if (!bound) {
            glUseProgram(P.id);
            P.set("uLightViewProj", f.lightViewProj);
            bound = true;
        }
        const int stride = int(g.model->pieces.size()) * kShadowTexels;
        P.set("uStride", stride);
        glBindVertexArray(level.vao);
        eachCopyRun(P, first, stride, copies, [&](GLsizei n) {
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(indices), GL_UNSIGNED_INT, nullptr, n);
            ++stats.shadowDrawCalls;
        });
    };
    for (GpuModel* g : modelsListed) {
        // Near casters too take the middle level where its cells are about a shadow texel or less.
        const MergedModel& m = *g->model;
        // With shadow texels of 0.04, a middle level with cells of up to 0.05 will do.
        const int fine = !m.middle.indices.empty() && m.middleCell <= f.texelWorld * 1.25f ? 1 : 0;
        cast(*g, g->levels[fine], m.level(fine).indices.size(), g->castersFirst, g->casters.size());
        // The coarse list is filled only for models whose simple level has surfaces; otherwise it
        // is empty and this returns at once.
        cast(*g, g->levels[2], g->model->simple.indices.size(), g->coarseCastersFirst, g->coarseCasters.size());
    }
    glBindVertexArray(0);
}

}  // namespace dl
