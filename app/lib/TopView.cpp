/*
 * Adds a scene hook that frames the ground from overhead. The hook bounds the circuit's points, or
 * takes a fixed rectangle without them, then works out the camera height from that area, the field
 * of view and the picture's aspect.
 */
#include "TopView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "ride/Circuit.h"

namespace dl::app {

void showFromAbove(World& world, float aspect) {
    // `aspect` is captured by value because the hook runs after this call has returned.
    world.addSceneHook([aspect](World& w) {
        Vec2 lo(-60, -40), hi(60, 80);  // round the start when there is no circuit
        if (Circuit* c = Circuit::of(w); c && !c->line.empty()) {
            // Inverted bounds, so the first point sets both corners. The y of these Vec2s holds
            // world z.
            lo = Vec2(1e30f);
            hi = Vec2(-1e30f);
            for (const Vec3& p : c->line.points()) {
                lo = glm::min(lo, Vec2(p.x, p.z));
                hi = glm::max(hi, Vec2(p.x, p.z));
            }
            lo -= Vec2(25);
            hi += Vec2(25);
        }
        Node* n = w.createRoot("TopView");
        auto* cam = n->addComponent<Camera>();
        cam->fieldOfView = 40;
        cam->depth = 100;  // over every view the scene has
        const Vec2 size = hi - lo, mid = (lo + hi) * 0.5f;
        const float half = std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
        // The area must fit both ways: width is divided by the aspect before comparing. The
        // default 120 by 120 area at aspect 1.5 gives max(60, 40) / 0.364, about 165. The 0.1
        // floor prevents division by zero.
        const float height = std::max(size.y * 0.5f, size.x * 0.5f / std::max(aspect, 0.1f)) / half;
        cam->farClip = height + 200;
        cam->nearClip = 1;
        // Straight down, +z at the top of the picture.
        n->transform().setPosition({mid.x, height, mid.y});
        n->transform().setRotation(lookRotation({0, -1, 0}, {0, 0, 1}));
        for (Sky* s : w.findObjectsOfType<Sky>()) s->fogDensity = 0;
    });
}

}  // namespace dl::app
