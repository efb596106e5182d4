#pragma once
// The root of a UI tree: its widgets are laid out on the screen in reference pixels.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1920, 1080};
    int sortOrder = 0;
    // The screen in reference pixels, as the input system last laid it out: the reference
    // resolution stretched to the window's aspect.
    Vec2 layoutSize{1920, 1080};
};

}  // namespace dl
