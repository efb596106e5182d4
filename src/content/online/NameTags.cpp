#include "content/online/NameTags.h"

#include <algorithm>

#include "content/vehicle/RideViews.h"
#include "online/UsernameDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/CameraMath.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

void NameTags::lateFrameTick() {
    // One screen label per copy's label, made when the copy comes, dropped when it goes.
    std::erase_if(tags_, [this](Tag& t) {
        if (t.source) return false;
        if (t.shown) world().destroy(&t.shown->node());
        return true;
    });
    for (UsernameDisplay* d : world().objectsOfType<UsernameDisplay>()) {
        if (std::any_of(tags_.begin(), tags_.end(), [d](const Tag& t) { return t.source.get() == d; })) continue;
        Node* n = node().createChild("nametag");
        auto* text = n->addComponent<Text>();
        text->anchor = {0, 0};
        text->pivot = {0.5f, 1};
        text->size = {520, 56};
        text->fontSize = 38;
        text->bold = true;
        tags_.push_back({d, text});
    }

    auto* canvas = node().getComponent<Canvas>();
    const Vec2 screen = canvas ? canvas->layoutSize : Vec2{1920, 1080};
    Camera* cam = drawingCamera(world());
    for (Tag& t : tags_) {
        if (!t.shown) continue;
        Text* label = t.source->text.get();
        // The own copy's label is switched off; an empty name shows nothing.
        bool show = cam && label && label->node().activeInHierarchy() && !label->text.empty();
        Vec3 at{};
        if (show) {
            at = worldToScreenPoint(*cam, label->node().transform().position(), screen);
            show = at.z > cam->nearClip && at.z < maxDistance && at.x > -200 && at.x < screen.x + 200 && at.y > -100 &&
                   at.y < screen.y + 100;
        }
        t.shown->node().setActive(show);
        if (!show) continue;
        if (t.shown->text != label->text) t.shown->text = label->text;
        t.shown->offset = {at.x, at.y};
    }
}

void buildNameTags(World&, Node& scene) {
    Node* canvas = scene.createChild("NameTagCanvas");
    // Under the ride's controls and panels.
    canvas->addComponent<Canvas>()->sortOrder = 1;
    canvas->addComponent<NameTags>();
}

}  // namespace dl
