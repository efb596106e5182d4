#pragma once
// The root of a UI tree: its widgets are laid out on the screen in reference pixels.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1920, 1080};
    // On a window taller than wide, the reference the canvas fits by width instead (zero: none, the
    // landscape reference then fits by width and its widgets keep their landscape placements).
    Vec2 portraitReference{0, 0};
    // Screens of this canvas laid out for landscape only: while one shows, the landscape reference
    // fits by width, whole, as on a canvas without a portrait reference.
    std::vector<Ref<Node>> landscapeOnly;
    bool upright(Vec2 screen) const {
        if (screen.y <= screen.x || portraitReference.x <= 0 || portraitReference.y <= 0) return false;
        for (const Ref<Node>& n : landscapeOnly)
            if (n && n->activeInHierarchy()) return false;
        return true;
    }
    int sortOrder = 0;
    // The screen in reference pixels, as the input system last laid it out: the reference
    // resolution stretched to the window's aspect.
    Vec2 layoutSize{1920, 1080};
};

}  // namespace dl
