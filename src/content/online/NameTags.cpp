/*
 * Keeps one screen label for each UsernameDisplay in the world and places it every frame where
 * that display's own label projects. Each late frame tick first matches the tags to the displays,
 * then gathers the rectangles other canvases draw, then moves, sizes and shows or hides each tag.
 * Overlap is tested in screen pixels, because canvases may differ in layout size and scale.
 */
#include "content/online/NameTags.h"

#include <algorithm>

#include "content/vehicle/RideViews.h"
#include "online/UsernameDisplay.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/CameraMath.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

namespace {

// A widget that puts something on the screen: not an empty text, a see-through panel or a
// backdrop stretched over its parent.
bool draws(const Widget& w) {
    // A widget stretched over its parent would count as covering the whole screen and hide every
    // name.
    if (!w.isActiveAndEnabled() || w.fillParent) return false;
    switch (w.kind()) {
        case Widget::Kind::Text: return !static_cast<const Text&>(w).text.empty();
        case Widget::Kind::Image: return static_cast<const Image&>(w).color.w > 0.05f;
        case Widget::Kind::Button: return static_cast<const Button&>(w).normalColor.w > 0.05f;
        default: return true;
    }
}

// Characters a name shows, its colour tags left out.
float shownWidth(const std::string& text, float fontSize) {
    int shown = 0;
    bool inTag = false;
    for (char c : text) {
        // Tags count for nothing, and neither do UTF-8 continuation bytes, so an accented letter
        // of two bytes counts once. "<b>Ana</b>" at size 38 is 3 characters, about 95 units wide
        // with the margin.
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag && (static_cast<unsigned char>(c) & 0xC0) != 0x80) ++shown;
    }
    return float(shown) * fontSize * 0.62f + 24;
}

}  // namespace

void NameTags::gatherHud() {
    // Cleared before the early return, so without a UI system no old rectangles remain.
    hud_.clear();
    const UiSystem* ui = UiSystem::of(world());
    const Canvas* own = node().getComponent<Canvas>();
    if (!ui) return;
    for (Canvas* c : ui->canvases()) {
        // The names' own canvas is skipped, or each label would collide with itself.
        if (c == own || !c->isActiveAndEnabled()) continue;
        const Vec2 layout = ui->layoutSize(*c);
        const float s = ui->scale(*c);
        for (Widget* w : ui->widgetsIn(*c)) {
            if (!draws(*w)) continue;
            const Widget::Rect r = w->rect(layout);
            hud_.push_back({r.x * s, r.y * s, (r.x + r.w) * s, (r.y + r.h) * s});
        }
    }
}

// Relies on gatherHud() having run this frame and on the label's offset and size being set
// already.
bool NameTags::coversHud(const Text& label) {
    const UiSystem* ui = UiSystem::of(world());
    const Canvas* own = node().getComponent<Canvas>();
    if (!ui || !own) return false;
    const Widget::Rect r = label.rect(ui->layoutSize(*own));
    const float s = ui->scale(*own);
    const Rect me{r.x * s, r.y * s, (r.x + r.w) * s, (r.y + r.h) * s};
    return std::any_of(hud_.begin(), hud_.end(), [&me](const Rect& h) {
        // Strict comparisons: rectangles that only share an edge do not overlap.
        return me.x0 < h.x1 && h.x0 < me.x1 && me.y0 < h.y1 && h.y0 < me.y1;
    });
}

void NameTags::lateFrameTick() {
    // One screen label per copy's label, made when the copy comes, dropped when it goes.
    std::erase_if(tags_, [this](Tag& t) {
        // After this pass each remaining tag has a live source, which the loop below relies on
        // when it reads the source's text.
        if (t.source) return false;
        if (t.shown) world().destroy(&t.shown->node());
        return true;
    });
    for (UsernameDisplay* d : world().objectsOfType<UsernameDisplay>()) {
        if (std::any_of(tags_.begin(), tags_.end(), [d](const Tag& t) { return t.source.get() == d; })) continue;
        Node* n = node().createChild("nametag");
        auto* text = n->addComponent<Text>();
        // Anchored at the top left with the pivot at the bottom centre, so the offset is the
        // projected point itself and the name stands above it.
        text->anchor = {0, 0};
        text->pivot = {0.5f, 1};
        text->size = {520, 56};
        text->fontSize = 38;
        text->bold = true;
        tags_.push_back({d, text});
    }

    auto* canvas = node().getComponent<Canvas>();
    // The same units as the label offsets, so the projected point can be used as an offset
    // unscaled.
    const Vec2 screen = canvas ? canvas->layoutSize : Vec2{1920, 1080};
    Camera* cam = drawingCamera(world());
    gatherHud();
    for (Tag& t : tags_) {
        if (!t.shown) continue;
        Text* label = t.source->text.get();
        // The own copy's label is switched off; an empty name shows nothing.
        bool show = cam && label && label->node().activeInHierarchy() && !label->text.empty();
        Vec3 at{};
        if (show) {
            at = worldToScreenPoint(*cam, label->node().transform().position(), screen);
            // The margins let a name slide off the edge rather than vanish as soon as its point
            // leaves the screen.
            show = at.z > cam->nearClip && at.z < maxDistance && at.x > -200 && at.x < screen.x + 200 && at.y > -100 &&
                   at.y < screen.y + 100;
        }
        if (show) {
            // The width is worked out again only when the text changes, and before the overlap
            // test that depends on it.
            if (t.shown->text != label->text) {
                t.shown->text = label->text;
                t.shown->size.x = shownWidth(label->text, t.shown->fontSize);
            }
            t.shown->offset = {at.x, at.y};
            // Tested after the move, so it judges this frame's place and not the last one's.
            show = !coversHud(*t.shown);
        }
        t.shown->node().setActive(show);
    }
}

void buildNameTags(World&, Node& scene) {
    Node* canvas = scene.createChild("NameTagCanvas");
    // Under the ride's controls and panels.
    canvas->addComponent<Canvas>()->sortOrder = 1;
    canvas->addComponent<NameTags>();
}

}  // namespace dl
