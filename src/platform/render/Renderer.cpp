/*
 * Draws one frame of a World into a window through a fixed chain of passes that share one Frame
 * record. The scene's components are collected, then gather works out camera, lights and fog and
 * sorts the visible meshes into opaque, transparent and caster lists. The sun's depth map is
 * filled next, because the lit passes sample it; opaque surfaces, sky, transparent surfaces,
 * effects and labels follow in an off-screen HDR target, which is finally resolved and tonemapped
 * into the window. The passes hand GL state on to one another, so their order and the state each
 * leaves behind matter. Quality levels adjust a copy of the settings before any of this.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMath.h"
#include "platform/render/EffectsPass.h"
#include "platform/render/Particles.h"
#include "platform/render/RendererInternal.h"

namespace dl {

namespace {

// What the scene holds to draw, from the World's kept lists of components: no walk of the tree.
void collect(const World& world, SceneLists& out, EffectsPass* effects) {
    out.renderers.clear();
    out.labels.clear();
    out.camera = nullptr;
    out.light = nullptr;
    out.extraLights.clear();
    out.sky = nullptr;
    auto drawn = [](const Behaviour& b) { return b.enabled() && !b.node().destroyed(); };
    for (MeshRenderer* r : world.objectsOfType<MeshRenderer>())
        if (drawn(*r)) out.renderers.push_back(r);
    out.models.clear();
    for (MergedRenderer* m : world.objectsOfType<MergedRenderer>())
        if (drawn(*m) && m->model) out.models.push_back(m);
    // The enabled camera with the greatest depth wins; on a tie the first one listed stays.
    for (Camera* cam : world.objectsOfType<Camera>())
        if (drawn(*cam) && (!out.camera || cam->depth > out.camera->depth)) out.camera = cam;
    for (Light* l : world.objectsOfType<Light>()) {
        if (!drawn(*l)) continue;
        // The first light found acts as the sun, and later ones fill the extra list up to its cap.
        // Any beyond that are dropped, so list order decides which lights count.
        if (!out.light) out.light = l;
        else if (out.extraLights.size() < std::size_t(Light::kMaxExtraLights)) out.extraLights.push_back(l);
    }
    for (Sky* s : world.objectsOfType<Sky>())
        if (drawn(*s) && !out.sky) out.sky = s;
    for (TextLabel* t : world.objectsOfType<TextLabel>())
        if (drawn(*t)) out.labels.push_back(t);
    if (!effects) return;
    effects->pools.clear();
    effects->skids.clear();
    for (Particles* p : world.objectsOfType<Particles>())
        if (drawn(*p)) effects->pools.push_back(p);
    for (SkidMarks* s : world.objectsOfType<SkidMarks>())
        if (drawn(*s)) effects->skids.push_back(s);
}

}  // namespace

Renderer::Renderer(Window& window) : window_(window), impl_(std::make_unique<Impl>()) {
    impl_->frame = std::make_unique<Impl::Frame>();
    if (window_.isOpen()) {
        // GL calls go to whichever context is current, so this window's must be current before
        // init makes any.
        SDL_GL_MakeCurrent(window_.sdlWindow(), window_.glContext());
        impl_->init();
    } else {
        log::error("Renderer: no window to draw in");
    }
}

Renderer::~Renderer() {
    // impl_ is reset by hand in the body, while the context made current here is still in place
    // for the GL clean-up.
    if (window_.isOpen()) SDL_GL_MakeCurrent(window_.sdlWindow(), window_.glContext());
    impl_.reset();
}

bool Renderer::ok() const { return impl_->ok; }

void Renderer::sceneUnloaded(World&) {
    if (window_.isOpen() && impl_->ok) impl_->sweep();
}

void Renderer::render(World& world) {
    // Cleared ahead of the early return, so a frame that is not drawn reports zeros and not the
    // last frame's numbers.
    stats_ = {};
    Impl& I = *impl_;
    const RenderSettings settings = forQuality(this->settings, world.qualityLevel);
    if (!window_.isOpen() || !I.ok) return;
    // Besides the sweep at each scene unload, one runs every 300 frames, about 5 seconds at 60
    // frames a second.
    if (++I.frames % 300 == 0) I.sweep();

    // Kept from frame to frame, so its lists allocate nothing once they have grown.
    Impl::Frame& f = *I.frame;
    // Points at a local of this call, while the Frame itself lives on: the pointer is good only
    // until render returns.
    f.settings = &settings;
    f.number = I.frames;
    f.opaque.clear();
    f.transparent.clear();
    f.casters.clear();
    // Identity unless gather sets up shadows, so the uniform that carries it has a defined value
    // either way.
    f.lightViewProj = Mat4(1);
    collect(world, f.scene, I.effects.get());
    const Window::Size size = window_.drawableSize();
    // A window without area still gives 1 x 1, since gather divides by the height for the aspect.
    f.w = std::max(1, size.width);
    f.h = std::max(1, size.height);
    // The scene may be drawn smaller than the window and is stretched in tonemapPass: 1920 x 1080
    // at 0.75 becomes 1440 x 810.
    const float scale = std::clamp(settings.renderScale, 0.25f, 1.f);
    f.sceneW = std::max(1, int(std::lround(float(f.w) * scale)));
    f.sceneH = std::max(1, int(std::lround(float(f.h) * scale)));
    f.maxSamples = window_.maxSamples();

    // The passes below dereference the camera, so without one the window is just cleared and
    // hadCamera stays false.
    if (!f.scene.camera) {
        window_.bindFrameBuffer();
        glClearColor(0.05f, 0.05f, 0.06f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    stats_.hadCamera = true;
    I.gather(f, stats_);
    I.uploadCopies(f);
    I.shadowPass(f, stats_);
    I.opaquePass(f, stats_);
    I.skyPass(f);
    I.transparentPass(f, stats_);
    I.effectsPass(f, stats_);
    I.labelPass(f, stats_);
    I.tonemapPass(f, window_);
}

// Camera, sun and sky, and what is drawn: every renderer's world bounds, culled against the view.
void Renderer::Impl::gather(Frame& f, RenderStats& stats) {
    const RenderSettings& settings = *f.settings;
    const Camera& cam = *f.scene.camera;
    const float aspect = float(f.w) / float(f.h);
    f.camPos = cam.transform().position();
    const Quat camRot = cam.transform().rotation();
    const Mat4 view = cameraViewMatrix(f.camPos, camRot);
    f.reversed = reversedDepth;
    // A positive drawDistance replaces the camera's own far plane, even when it is the longer of
    // the two.
    const float farClip = settings.drawDistance > 0 ? settings.drawDistance : cam.farClip;
    const Mat4 proj = f.reversed ? reversedDepthProjection(cam.fieldOfView, aspect, cam.nearClip, farClip)
                                 : cameraProjection(cam.fieldOfView, aspect, cam.nearClip, farClip);
    f.nearer = f.reversed ? GL_GREATER : GL_LESS;
    f.viewProj = proj * view;
    // Planes from the -1..1 depth projection: the reversed one's 0..1 depth leaves the far plane
    // out of them, and what lies past the draw distance would still be drawn (and clipped).
    const Frustum frustum(f.reversed ? cameraProjection(cam.fieldOfView, aspect, cam.nearClip, farClip) * view
                                     : f.viewProj);

    // The sun.
    f.sunDir = glm::normalize(Vec3(-0.45f, -0.75f, 0.5f));
    f.sunColor = Vec3(1.0f, 0.95f, 0.86f) * 3.0f;
    f.shadows = true;
    if (const Light* light = f.scene.light) {
        f.sunDir = glm::normalize(light->transform().forward());
        f.sunColor = toLinear(light->color) * light->intensity * 3.0f;
        f.shadows = light->shadows;
    }
    f.lightCount = 0;
    for (const Light* l : f.scene.extraLights) {
        // The fourth component tells the two kinds apart: a point light stores its position and
        // range, a directional one its direction and 0. collect's cap bounds the count.
        const bool point = l->range > 0;
        f.lightPos[f.lightCount] = point ? Vec4(l->transform().position(), l->range)
                                         : Vec4(glm::normalize(l->transform().forward()), 0);
        f.lightColor[f.lightCount++] = Vec4(toLinear(l->color) * l->intensity * 3.0f, 0);
    }
    const Sky* sky = f.scene.sky;
    // The sky's sun replaces the light's direction and colour but leaves f.shadows as the Light
    // set it. The length test avoids normalizing a zero vector, which would give NaN.
    if (sky && sky->hasSun && glm::length(sky->sunDirection) > 1e-4f) {
        f.sunDir = glm::normalize(sky->sunDirection);
        f.sunColor = toLinear(sky->sunColor) * sky->sunIntensity * 3.0f;
    }
    f.ambientSky = sky && sky->hasAmbient ? toLinear(sky->ambientSky) : settings.ambientSky;
    f.ambientGround = sky && sky->hasAmbient ? toLinear(sky->ambientGround) : settings.ambientGround;
    // Comes after the light has had its say, so a shadowDistance of 0 turns shadows off whatever
    // the Light asks.
    if (settings.shadowDistance <= 0) f.shadows = false;
    const Vec3 clear = toLinear(Vec3(sky ? sky->color : cam.clearColor));
    // A Sky brings its own fog, so the fog limits set by forQuality reach only scenes without one.
    f.fogDensity = sky ? sky->fogDensity : settings.fogDensity;
    f.fogStart = sky ? sky->fogStart : settings.fogStart;
    // A w of 0 means the sky names no horizon colour; it is then the clear colour moved a quarter
    // of the way to white. A channel at 0.4 becomes 0.55, then 0.5775 after the 1.05.
    f.skyHorizon = sky && sky->horizon.w > 0 ? toLinear(Vec3(sky->horizon)) * 1.05f
                                             : glm::mix(clear, Vec3(1.0f), 0.25f) * 1.05f;
    f.skyZenith = sky && sky->zenith.w > 0 ? toLinear(Vec3(sky->zenith)) * 0.85f
                                           : clear * Vec3(0.45f, 0.62f, 1.0f) * 0.85f;
    f.groundColor = f.ambientGround * 0.9f;

    f.camFwd = camRot * vec3::forward;
    // For a shadowDistance of 40 the radius is 24 and the centre lies 16 ahead, so along the view
    // the region runs from 8 behind the camera to 40 in front. A 1024 map then has texels of 48 /
    // 1024, about 0.047 units.
    f.shadowRadius = settings.shadowDistance * 0.6f;
    f.shadowCentre = f.camPos + f.camFwd * (settings.shadowDistance * 0.4f);
    f.smSize = std::clamp(settings.shadowMapSize, 256, 4096);
    f.texelWorld = 2 * f.shadowRadius / float(f.smSize);
    if (f.shadows) {
        // An orthographic box around a sphere in front of the camera, snapped to whole texels so
        // the shadow edges do not crawl as the camera moves.
        Vec3 up = std::abs(f.sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // lookAt needs an up vector that is not parallel to the view direction, so Z stands in for
        // Y once the sun is within about 8 degrees of vertical.
        Mat4 lightView = glm::lookAtLH(Vec3(0), f.sunDir, up);
        Vec3 c = Vec3(lightView * Vec4(f.shadowCentre, 1));
        // Only x and y are snapped: they lie in the map's plane, while z runs along the sunlight
        // and shifts no texel edge.
        c.x = std::floor(c.x / f.texelWorld) * f.texelWorld;
        c.y = std::floor(c.y / f.texelWorld) * f.texelWorld;
        const float back = 200;  // casters behind the region, towards the sun
        const float r = f.shadowRadius;
        Mat4 lightProj = glm::orthoLH_NO(c.x - r, c.x + r, c.y - r, c.y + r, c.z - r - back, c.z + r);
        f.lightViewProj = lightProj * lightView;
    }

    // Goes before the loop, which skips each renderer whose mergedFrame equals this frame's
    // number. As the number changes every frame, old marks lapse without being cleared.
    gatherModels(f, frustum, stats);
    for (MeshRenderer* r : f.scene.renderers) {
        if (r->mergedFrame == f.number) continue;  // a merged model has drawn it
        GpuMesh* g = mesh(r->mesh);
        if (!g) continue;
        Mat4 model = r->transform().localToWorldMatrix();
        Vec3 centre = Vec3(model * Vec4(g->bounds.center, 1));
        // The largest scale keeps the sphere around the whole mesh even when the axes are scaled
        // differently.
        float radius = g->bounds.radius * maxScale(model);
        Material* first = r->sharedMaterial() ? r->sharedMaterial().get() : fallbackMaterial().get();
        // Shadows need no materials: the whole mesh casts at once.
        DrawItem item{r, g, {0, g->count}, first, model, glm::dot(centre - f.camPos, f.camFwd), centre, radius};
        // Tested before the view culling, since something out of sight can still throw its shadow
        // into view. The distance is a coarse limit, 60 plus the radius for a shadowDistance of
        // 40; shadowPass tests against the light's box.
        if (r->castShadows && f.shadows && glm::length(centre - f.camPos) < settings.shadowDistance * 1.5f + radius)
            f.casters.push_back(item);
        if (!frustum.visible(centre, radius)) {
            ++stats.culled;
            continue;
        }
        // One item per sub-mesh with its own material; one without takes the first.
        const std::size_t runs = std::max<std::size_t>(g->runs.size(), 1);
        // The sub-meshes share the object's bounds and view depth and differ only in range and
        // material. Each is sorted by its own alpha, so one mesh can land in both lists.
        for (std::size_t i = 0; i < runs; ++i) {
            if (!g->runs.empty()) {
                item.run = g->runs[i];
                if (item.run.count == 0) continue;
                Material* own = i < r->sharedMaterials.size() ? r->sharedMaterials[i].get() : nullptr;
                item.material = own ? own : first;
            }
            (item.material->color().w < 0.999f ? f.transparent : f.opaque).push_back(item);
        }
    }
}

// Into the sun's depth map, over the region gather chose.
void Renderer::Impl::shadowPass(Frame& f, RenderStats& stats) {
    if (!f.shadows) {
        // A level without shadows gives the map's memory back (64 MiB at 4096).
        if (f.settings->shadowDistance <= 0) releaseShadowMap();
        return;
    }
    ensureShadowMap(f.smSize);
    Frustum lf(f.lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, f.smSize, f.smSize);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so writing has to be on before the map is cleared.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin parts (fenders, plates) must cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.6f, 3.0f);  // slope-scaled bias
    glUseProgram(shadow.id);
    for (const DrawItem& d : f.casters) {
        if (!lf.visible(d.centre, d.radius)) continue;
        shadow.set("uMvp", f.lightViewProj * d.model);
        glBindVertexArray(d.mesh->vao);
        // The offset is null because each caster carries the range {0, count}, the whole index
        // buffer.
        glDrawElements(GL_TRIANGLES, d.run.count, GL_UNSIGNED_INT, nullptr);
        ++stats.shadowDrawCalls;
    }
    drawModelShadows(f, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::drawLit(const Frame& f, const DrawItem& d, RenderStats& stats) {
    // Callers must have put this program in use, with the scene's uniforms set and face culling
    // on; only what differs per object is set here.
    Program& P = litFor(f);
    const Material& m = *d.material;
    P.set("uModel", d.model);
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
    // where the model matrix would tilt them.
    P.set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(d.model))));
    P.set("uColor", toLinear(m.color()));
    Vec4 emission = m.hasColor("_EmissionColor") ? toLinear(m.getColor("_EmissionColor")) : Vec4(0);
    P.set("uEmission", Vec3(emission));
    P.set("uTexST", Vec4(m.mainTextureScale, m.mainTextureOffset));
    P.set("uGloss", std::clamp(m.getFloat("_Glossiness", 0.3f), 0.f, 1.f));
    P.set("uMetallic", std::clamp(m.getFloat("_Metallic", 0.f), 0.f, 1.f));
    P.set("uShadows", int(f.shadows && d.renderer->receiveShadows));
    glActiveTexture(GL_TEXTURE0);
    // The name is kept because comparing it with whiteTex tells a plain surface, whose _Detail
    // defaults to 1, from a textured one, whose default is 0.
    GLuint mainTex = texture(m.mainTexture(), true, whiteTex);
    glBindTexture(GL_TEXTURE_2D, mainTex);
    // Textures are even unless their material asks for the mottling too (terrain seen close up).
    P.set("uDetail", int(f.settings->surfaceDetail && m.getFloat("_Detail", mainTex == whiteTex ? 1.f : 0.f) > 0));
    TexturePtr bump = f.settings->surfaceDetail ? m.getTexture("_BumpMap") : nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture(bump, false, flatNormalTex));
    P.set("uHasBump", int(bump != nullptr));
    P.set("uBumpScale", m.getFloat("_BumpScale", 1.f));
    bool twoSided = d.renderer->mesh->doubleSided;
    if (twoSided) glDisable(GL_CULL_FACE);
    // Decals and stickers pull themselves towards the camera instead of fighting the surface.
    float zOffset = m.getFloat("_ZOffset", 0.f);
    if (zOffset != 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Nearer means a smaller depth normally and a greater one when reversed, so the sign
        // flips: a _ZOffset of 1 gives -1 or +1.
        const float pull = f.reversed ? zOffset : -zOffset;
        glPolygonOffset(pull, pull);
    }
    glBindVertexArray(d.mesh->vao);
    // GL takes the start as a byte offset into the index buffer: a run that begins at index 300
    // starts at byte 1200.
    glDrawElements(GL_TRIANGLES, d.run.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::uintptr_t(d.run.first) * sizeof(std::uint32_t)));
    // Offset and culling go back to what the next draw expects; the callers do not set them again
    // between items.
    if (zOffset != 0) glDisable(GL_POLYGON_OFFSET_FILL);
    if (twoSided) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
}

// Into the multisampled HDR target, front to back for early depth rejection.
void Renderer::Impl::opaquePass(Frame& f, RenderStats& stats) {
    const RenderSettings& settings = *f.settings;
    ensureTargets(f.sceneW, f.sceneH, settings.msaaSamples, f.maxSamples);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    glViewport(0, 0, f.sceneW, f.sceneH);
    // Reversed depth needs the 0..1 clip range. tonemapPass sets -1..1 again, which the shadow
    // map's projection relies on.
    if (f.reversed) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glClearColor(f.skyHorizon.x, f.skyHorizon.y, f.skyHorizon.z, 1);
    // The clear value is the far plane, 0 when reversed. It returns to 1 right after, because
    // shadowPass clears its map without setting a value.
    glClearDepth(f.reversed ? 0.0 : 1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(f.nearer);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our triangles are clockwise seen from the front in a left-handed view
    if (samples) glEnable(GL_MULTISAMPLE);

    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, f.shadows ? shadowTex : 0);
    // The merged models first: the ridden vehicle is the nearest of all.
    drawModels(f, stats);
    // Set after drawModels, so that the uniforms below go into this program whatever that call
    // left in use.
    glUseProgram(litFor(f).id);
    setSceneUniforms(litFor(f), f);
    // Ordered by the depth of the bounds' centres along the view. That is only approximate for
    // large meshes, but here the depth test still gives the right picture.
    std::sort(f.opaque.begin(), f.opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
    for (const DrawItem& d : f.opaque) drawLit(f, d, stats);
}

// What every lit surface of the frame shares, into the program in use.
void Renderer::Impl::setSceneUniforms(Program& P, const Frame& f) {
    const RenderSettings& settings = *f.settings;
    P.set("uViewProj", f.viewProj);
    P.set("uSunDir", f.sunDir);
    P.set("uSunColor", f.sunColor);
    P.set("uSkyHorizon", f.skyHorizon);
    P.set("uSkyZenith", f.skyZenith);
    P.set("uGroundColor", f.groundColor);
    P.set("uCamPos", f.camPos);
    P.set("uAmbientSky", f.ambientSky);
    P.set("uAmbientGround", f.ambientGround);
    P.set("uFogDensity", f.fogDensity);
    P.set("uFogStart", f.fogStart);
    P.set("uLightViewProj", f.lightViewProj);
    P.set("uShadowTexel", f.texelWorld);
    P.set("uShadowCentre", f.shadowCentre);
    P.set("uShadowRadius", f.shadowRadius);
    P.set("uShadowTaps", settings.shadowTaps);
    P.set("uLightCount", f.lightCount);
    // With no extra lights the arrays are left alone, as the count of 0 already says none apply.
    if (f.lightCount) {
        P.set("uLightPos", f.lightPos, f.lightCount);
        P.set("uLightColor", f.lightColor, f.lightCount);
    }
    // These units must match the bindings: drawLit fills 0 and 1 for each object, opaquePass binds
    // 2 once for the frame.
    P.set("uMainTex", 0);
    P.set("uBumpMap", 1);
    P.set("uShadowMap", 2);
}

// Behind everything drawn: only where the depth buffer still holds the far plane.
void Renderer::Impl::skyPass(const Frame& f) {
    // The sky sits exactly at the depth the clear left, so the test must let equal values pass.
    glDepthFunc(f.reversed ? GL_GEQUAL : GL_LEQUAL);
    // Depth writes stay off for the blended drawing that follows, which is tested against opaque
    // surfaces without hiding what is drawn after it. labelPass turns them on again.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky.id);
    sky.set("uInvViewProj", glm::inverse(f.viewProj));
    sky.set("uFarDepth", f.reversed ? 0.f : 1.f);
    // The near and far depths in clip space: 1 and 0 when reversed, otherwise -1 and 1.
    sky.set("uRayDepths", f.reversed ? Vec2(1, 0) : Vec2(-1, 1));
    sky.set("uSunDir", f.sunDir);
    sky.set("uSunColor", f.sunColor);
    sky.set("uSkyHorizon", f.skyHorizon);
    sky.set("uSkyZenith", f.skyZenith);
    sky.set("uGroundColor", f.groundColor);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(f.nearer);
}

// Back to front, blended over the opaque surfaces and the sky.
void Renderer::Impl::transparentPass(Frame& f, RenderStats& stats) {
    if (f.transparent.empty()) return;
    // Blending depends on order, so the farthest goes first. The sort goes by bounds centres,
    // which cannot order surfaces that pass through one another.
    std::sort(f.transparent.begin(), f.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // skyPass turned culling off, and drawLit expects to find it on.
    glEnable(GL_CULL_FACE);
    // The scene's uniforms are not set again: the program keeps those from opaquePass, which
    // therefore has to run first.
    glUseProgram(litFor(f).id);
    for (const DrawItem& d : f.transparent) drawLit(f, d, stats);
}

// World-space text labels, all in one draw: each laid out again only when it changes, then placed
// in the world on the CPU.
void Renderer::Impl::labelPass(const Frame& f, RenderStats& stats) {
    if (!f.scene.labels.empty()) {
        ensureFont();
        labelVertices.clear();
        for (TextLabel* label : f.scene.labels) {
            if (label->text.empty() || !font.loaded()) continue;
            // Layouts are kept by the label's address. The expired check catches a new label that
            // was created where a destroyed one used to be.
            LabelLayout& l = labelLayouts[label];
            if (l.life.expired() || l.text != label->text || l.color != label->color ||
                l.size != label->characterSize || l.rich != label->richText) {
                l.life = label->lifetime().watch();
                l.text = label->text;
                l.color = label->color;
                l.size = label->characterSize;
                l.rich = label->richText;
                l.vertices = font.layout(labelChars(label->text, label->color, label->richText), label->characterSize);
            }
            if (l.vertices.empty()) continue;
            const Mat4 place = label->transform().localToWorldMatrix();
            // Copied by value, so the cached layout stays in the label's own space and a moving
            // label needs no new layout.
            for (GlyphVertex v : l.vertices) {
                v.position = Vec3(place * Vec4(v.position, 1));
                labelVertices.push_back(v);
            }
            ++stats.labels;
        }
        if (!labelVertices.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_CULL_FACE);
            glUseProgram(text.id);
            text.set("uAtlas", 0);
            // The view projection alone is enough, as the vertices are already in world space.
            text.set("uMvp", f.viewProj);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, fontTex);
            glBindVertexArray(textVao);
            glBindBuffer(GL_ARRAY_BUFFER, textVbo);
            // The whole store is specified anew each frame, so the driver can hand out fresh
            // memory and need not wait for draws still reading the old.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(labelVertices.size() * sizeof(GlyphVertex)), labelVertices.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(labelVertices.size()));
            ++stats.drawCalls;
        }
    }
    // Runs even without labels, to end the blended passes. Depth writes must be back on because
    // opaquePass clears the depth before it sets the mask, and a masked clear would do nothing.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Resolve the samples, then tonemap into the window's frame.
void Renderer::Impl::tonemapPass(const Frame& f, Window& window) {
    if (f.reversed) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glDepthFunc(GL_LESS);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    // GL resolves multisampled buffers only between rectangles of equal size, so the stretch to
    // the window is left to the tonemap draw.
    glBlitFramebuffer(0, 0, f.sceneW, f.sceneH, 0, 0, f.sceneW, f.sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    window.bindFrameBuffer();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(tonemap.id);
    tonemap.set("uHdr", 0);
    tonemap.set("uExposure", f.settings->exposure);
    tonemap.set("uDither", int(f.settings->dither));
    // The clip range is back to -1..1 here, so far is 1 even after a reversed frame.
    tonemap.set("uFarDepth", 1.f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolveTex);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Works on a copy, so the level can be applied afresh each frame without its factors piling up.
// Level 2 has no branch and keeps the settings as given, apart from the fog floor at the end.
RenderSettings forQuality(const RenderSettings& s, int qualityLevel) {
    RenderSettings out = s;
    if (qualityLevel <= 0) {
        // A distance of 0 makes gather switch shadows off and shadowPass release the map.
        out.shadowDistance = 0;
        out.msaaSamples = 0;
        out.drawDistance = 160;
        out.fogStart = std::min(s.fogStart, 12.f);
        // Pixels are the cost of a phone's frame: a quarter fewer of them, smoothed when stretched.
        out.renderScale = std::min(s.renderScale, 0.75f);
        out.dither = false;
        out.surfaceDetail = false;
        out.middleDetailDistance = std::min(s.middleDetailDistance, 6.f);
        out.farDetailDistance = std::min(s.farDetailDistance, 12.f);
        out.farthestDetailDistance = std::min(s.farthestDetailDistance, 24.f);
    } else if (qualityLevel == 1) {
        out.shadowMapSize = std::min(s.shadowMapSize, 1024);
        out.shadowDistance = std::min(s.shadowDistance, 40.f);
        out.shadowTaps = 1;
        out.msaaSamples = std::min(s.msaaSamples, 2);
        out.drawDistance = 350;
        out.fogStart = std::min(s.fogStart, 20.f);
        out.middleDetailDistance = std::min(s.middleDetailDistance, 9.f);
        out.farDetailDistance = std::min(s.farDetailDistance, 18.f);
        out.farthestDetailDistance = std::min(s.farthestDetailDistance, 36.f);
        out.shadowCasterDistance = std::min(s.shadowCasterDistance, 40.f);
    } else if (qualityLevel >= 3) {
        out.shadowMapSize = std::min(s.shadowMapSize * 2, 4096);
        // The caller's distance grows by a third, so 60 becomes 80; unlike the lower levels, this
        // one raises values.
        out.shadowDistance = s.shadowDistance * 4 / 3;
        out.shadowTaps = 9;
        out.msaaSamples = s.msaaSamples * 2;
        out.drawDistance = 1600;
        out.fogDensity = s.fogDensity * 0.6f;
        out.fogStart = s.fogStart * 1.6f;
        // A distance of 0 or less gives 0 and is not lifted to the minimum, so a detail step that
        // is turned off stays off.
        auto atLeast = [](float d, float least) { return d > 0 ? std::max(d, least) : 0; };
        out.middleDetailDistance = atLeast(s.middleDetailDistance, 30);
        out.farDetailDistance = atLeast(s.farDetailDistance, 60);
        out.farthestDetailDistance = atLeast(s.farthestDetailDistance, 120);
        out.shadowCasterDistance = std::max(s.shadowCasterDistance, 80.f);
    }
    // Fog 98 % thick by the far plane: (distance past the start x density) squared reaches 4.
    if (out.drawDistance > out.fogStart)
        out.fogDensity = std::max(out.fogDensity, 2 / (out.drawDistance - out.fogStart));
    // At level 0 with fogStart 12 the density is at least 2 / (160 - 12), about 0.0135. At level 2
    // a drawDistance of 0 leaves the far plane to the camera, and with a fogStart of 0 or more the
    // density stays as set.
    return out;
}

Renderer* installRenderer(World& world, Window& window) {
    // The world takes ownership and the returned pointer only borrows. The renderer's destructor
    // still uses the window, so the window must outlive the world.
    auto* r = world.ownService<Renderer>(std::make_unique<Renderer>(window));
    world.addSystem(r);
    return r;
}

NullRenderer* installNullRenderer(World& world) {
    // Owned and registered in the same way, but needs no window.
    auto* r = world.ownService<NullRenderer>(std::make_unique<NullRenderer>());
    world.addSystem(r);
    return r;
}

}  // namespace dl
