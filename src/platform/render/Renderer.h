#pragma once
// The 3D renderer: draws the current scene of a World through its best camera into a Window's
// frame buffer during the render stage. A directional sun with a shadow map, a sky with a sun disc,
// distance fog, lit materials ("_Color", "_MainTex", "_BumpMap", "_Glossiness", "_Metallic",
// "_EmissionColor"; "_ZOffset" above 0 pulls a decal towards the camera; "_Detail" 0 keeps an
// untextured surface perfectly even, 1 mottles a textured one as untextured ones are), a Sky
// component setting a scene's sky colours, fog, sun and ambient light, the effect pools of
// Particles.h in one instanced pass, multisampling and a filmic tonemap, each as the World's
// quality level chooses (forQuality).
// NullRenderer stands in for it headless.
#include <cstdint>
#include <memory>

#include "platform/engine/World.h"
#include "platform/render/Window.h"

namespace dl {

struct RenderSettings {
    float shadowDistance = 60;  // metres from the camera the sun's shadows reach; 0: none
    int shadowMapSize = 2048;
    float fogDensity = 0.0035f;  // per metre, squared-exponential
    float fogStart = 25;         // metres clear of fog
    float exposure = 1.0f;
    Vec3 ambientSky{0.42f, 0.52f, 0.68f};     // linear, light from above
    Vec3 ambientGround{0.30f, 0.26f, 0.20f};  // linear, bounced from below
    int msaaSamples = 4;                      // up to what the window has
    float drawDistance = 0;                   // far plane, metres; 0: the camera's own
    int shadowTaps = 4;                       // bilinear shadow comparisons a pixel: 1, 4 or 9 (softer)
    float renderScale = 1;                    // of the window's pixels the scene is drawn at, 0.25..1
    bool dither = true;                       // the tonemap's noise against sky bands
    // Merged models (MergedModel.h): copies farther than these draw their middle level, their far
    // mesh and its coarser kind (each 0: not used; where the cells project to under two pixels at
    // 720 lines); copies cast within shadowCasterDistance of the camera (0: as renderers do).
    float middleDetailDistance = 13;
    float farDetailDistance = 25;
    float farthestDetailDistance = 50;
    float shadowCasterDistance = 55;
    bool surfaceDetail = true;  // normal maps, and the mottling of untextured surfaces
};

// The settings a World's quality level draws with, from those of level 2 (High, as set):
//   0 Low:    no shadows, no multisampling, 160 m in thick fog, the scene at 3/4 resolution,
//             flat surfaces (no normal maps or mottling), merged copies middle from 6 m, simple
//             from 12 m, coarser from 24 m
//   1 Medium: 1024 shadow map over 40 m, one shadow tap, 2x multisampling, 350 m, copies middle
//             from 9 m, simple from 18 m, coarser from 36 m and casting to 40 m
//   2 High:   as set (2048 over 60 m, four taps, 4x, the camera's far plane, copies middle from
//             13 m, simple from 25 m, coarser from 50 m and casting to 55 m, where the shadows
//             fade out)
//   3 Ultra:  twice the shadow map (to 4096) over 80 m, nine taps, twice the samples, 1600 m in
//             thinner fog, copies in full to 30 m, middle to 60 m, simple to 120 m and casting
//             to 80 m
// Below 0 counts as Low, above 3 as Ultra. Where the draw distance is cut, the fog closes before
// the far plane, so nothing is seen to pop.
RenderSettings forQuality(const RenderSettings& settings, int qualityLevel);

struct RenderStats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int culled = 0;      // renderers and merged copies out of view
    int fullCopies = 0;  // merged models' copies drawn in full
    int farCopies = 0;   // and with their far mesh
    int middleCopies = 0;  // of the copies in full, those drawn with the middle level
    int labels = 0;
    int effects = 0;  // particles and skid marks drawn
    bool hadCamera = false;
};

class Renderer : public WorldSystem {
public:
    explicit Renderer(Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the shaders or buffers could not be made (the log says why).
    bool ok() const;

    void render(World& world) override;
    void sceneUnloaded(World& world) override;

    RenderSettings settings;  // as at the highest quality level; see forQuality
    // Counts of the last render; all zero before the first, without a window or a camera.
    const RenderStats& stats() const { return stats_; }

private:
    struct Impl;
    Window& window_;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

// Counts frames and draws nothing.
class NullRenderer : public WorldSystem {
public:
    void render(World&) override { ++framesRendered; }
    std::uint64_t framesRendered = 0;
};

// Makes a Renderer for this World (owned by it) and adds it to the World's systems.
Renderer* installRenderer(World& world, Window& window);
// The same with a NullRenderer, for headless runs.
NullRenderer* installNullRenderer(World& world);

}  // namespace dl
