#include "rider/cameramenumov.h"

#include "platform/engine/Node.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

void cameramenumov::physicsStep() {
    const Vec3 goal = rid ? kRiderView : kBikeView;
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
