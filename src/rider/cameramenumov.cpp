#include "rider/cameramenumov.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

void cameramenumov::frame(bool upright) {
    Camera* cam = node().getComponent<Camera>();
    if (!framed_) {
        landscapeTurn_ = transform().rotation();
        landscapeFieldOfView_ = cam ? cam->fieldOfView : 0;
        framed_ = true;
    }
    if (upright == upright_) return;
    upright_ = upright;
    transform().setRotation(upright ? quatFromEuler(kUprightTurn) : landscapeTurn_);
    if (cam) cam->fieldOfView = upright ? kUprightFieldOfView : landscapeFieldOfView_;
}

void cameramenumov::physicsStep() {
    const UiSystem* ui = UiSystem::of(world());
    frame(ui && ui->screenSize().y > ui->screenSize().x);
    const Vec3 goal = upright_ ? (rid ? kRiderViewUpright : kBikeViewUpright) : (rid ? kRiderView : kBikeView);
    Transform& t = transform();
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
    if (!menu || !menu->isActiveAndEnabled()) rid = false;
}

}  // namespace dl
