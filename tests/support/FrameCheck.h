#pragma once
// Looks at a rendered frame the way a window test does: is anything drawn, and where on the screen
// is one object (found by drawing the frame again without it and comparing)?
#include <string>

#include "platform/engine/World.h"
#include "platform/render/Window.h"

namespace dl {

struct FrameCheck {
    bool notBlank = false;
    bool subjectNearCentre = false;
    float brightnessSpread = 0;  // standard deviation of luma, 0..255
    float subjectCoverage = 0;   // fraction of pixels the subject changes
    Vec2 subjectCentre{-1, -1};  // 0..1 of the frame, from the top left
    std::string describe() const;
};

// Runs `frames` frames of 1/60 s (world and Renderer as installed), then compares the last frame
// with one drawn with `subject`'s meshes left out. "Near the centre" is within the middle half of
// the frame each way. The world is not advanced for the comparison frame.
FrameCheck checkSubjectInFrame(World& world, Window& window, Node& subject, int frames);

}  // namespace dl
