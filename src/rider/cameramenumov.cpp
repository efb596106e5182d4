/*
 * Drives the garage view from the physics step. The screen's shape settles rotation and field of
 * view, then rid picks the place to glide to and which tab and panel show. Bike and Rider only
 * flip rid, so their effect appears at the next step.
 */
#include "rider/cameramenumov.h"

#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

void cameramenumov::frame(Vec2 screen) {
    Camera* cam = node().getComponent<Camera>();
    // The landscape rotation and field of view are saved once, before an upright window can
    // overwrite them.
    if (!framed_) {
        landscapeTurn_ = transform().rotation();
        landscapeFieldOfView_ = cam ? cam->fieldOfView : 0;
        framed_ = true;
    }
    const bool upright = screen.y > screen.x;
    if (upright != upright_) {
        upright_ = upright;
        transform().setRotation(upright ? quatFromEuler(kUprightTurn) : landscapeTurn_);
    }
    if (!cam) return;
    const float aspect = screen.y > 0 ? screen.x / screen.y : kWidestAspect;
    float fov = landscapeFieldOfView_;
    if (!upright && aspect < kWidestAspect) {
        // Widens the vertical angle so the horizontal one stays as at 16:9: 60 degrees at 800 ×
        // 600 becomes about 75.
        const float half = std::tan(glm::radians(fov) * 0.5f) * kWidestAspect / aspect;
        fov = glm::degrees(2 * std::atan(half));
    }
    cam->fieldOfView = upright ? kUprightFieldOfView : fov;
}

void cameramenumov::physicsStep() {
    const UiSystem* ui = UiSystem::of(world());
    frame(ui ? ui->screenSize() : Vec2{16, 9});
    const Vec3 goal = upright_ ? (rid ? kRiderViewUpright : kBikeViewUpright) : (rid ? kRiderView : kBikeView);
    Transform& t = transform();
    // Covers a tenth of the remaining gap per step, so about 35% is left after ten.
    t.setPosition(t.position() + (goal - t.position()) * 0.1f);
    auto paint = [](auto* w, const Vec4& c) {
        if (w) w->color = c;
    };
    auto show = [](Node* n, bool on) {
        if (n) n->setActive(on);
    };
    if (rid) {
        paint(bikbutt, darkcol);
        paint(ributt, colorselect);
        paint(bitx, colorselect);
        paint(ritx, darkcol);
        show(menubike, false);
        show(menurider, true);
    } else {
        paint(bikbutt, colorselect);
        paint(ributt, darkcol);
        paint(bitx, darkcol);
        paint(ritx, colorselect);
        show(menubike, true);
        show(menurider, false);
        show(menusetup, false);
    }
    // Comes last, so closing the menu returns the view to the vehicle from the next step.
    if (!menu || !menu->isActiveAndEnabled()) rid = false;
}

}  // namespace dl
