/*
 * Measures a rendered frame in two passes. The first image gives the spread of brightness; the
 * subject's meshes are then taken away, the same moment is drawn again, and the pixels that differ
 * give the subject's coverage and centre. When a pass cannot be made, the fields it would fill
 * keep their defaults.
 */
#include "support/FrameCheck.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Node.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace dl {

std::string FrameCheck::describe() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "luma spread %.1f, subject covers %.2f%% around (%.2f, %.2f)", brightnessSpread,
                  subjectCoverage * 100, subjectCentre.x, subjectCentre.y);
    return buf;
}

FrameCheck checkSubjectInFrame(World& world, Window& window, Node& subject, int frames) {
    FrameCheck out;
    for (int i = 0; i < std::max(1, frames); ++i) world.advanceFrame(1.0f / 60.0f);
    PixelImage with = window.readPixels();
    if (with.rgba.empty()) return out;

    double sum = 0, sum2 = 0;
    const std::size_t n = std::size_t(with.width) * with.height;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* p = &with.rgba[i * 4];
        double y = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += y;
        sum2 += y * y;
    }
    double mean = sum / double(n);
    // Variance as the mean of squares minus the squared mean. On a uniform frame rounding can push
    // it just below zero, which the clamp keeps out of the square root.
    out.brightnessSpread = float(std::sqrt(std::max(0.0, sum2 / double(n) - mean * mean)));
    out.notBlank = out.brightnessSpread > 8;

    Renderer* renderer = world.service<Renderer>();
    if (!renderer) return out;
    std::vector<std::pair<MeshRenderer*, MeshPtr>> hidden;
    for (MeshRenderer* r : subject.getComponentsInChildren<MeshRenderer>()) {
        hidden.push_back({r, r->mesh});
        r->mesh = nullptr;
    }
    // Drawn without advancing the world, so nothing moves between the two images.
    renderer->render(world);
    PixelImage without = window.readPixels();
    for (auto& [r, m] : hidden) r->mesh = m;
    renderer->render(world);  // leave the frame as it was

    double cx = 0, cy = 0;
    std::size_t changed = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const unsigned char *a = with.pixel(x, y), *b = without.pixel(x, y);
            int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            // Summed over three channels: a change of 10 in each gives 30 and is ignored, 11, 10
            // and 10 counts.
            if (d > 30) {
                cx += x;
                cy += y;
                ++changed;
            }
        }
    out.subjectCoverage = float(changed) / float(n);
    if (changed) {
        out.subjectCentre = {float(cx / double(changed)) / float(with.width),
                             float(cy / double(changed)) / float(with.height)};
        // At 1280 by 720, 0.002 means at least 1844 changed pixels.
        out.subjectNearCentre = out.subjectCoverage > 0.002f && std::abs(out.subjectCentre.x - 0.5f) < 0.25f &&
                                std::abs(out.subjectCentre.y - 0.5f) < 0.25f;
    }
    return out;
}

}  // namespace dl
