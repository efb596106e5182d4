#pragma once
// The other riders' name labels, drawn on the screen over their vehicles: each copy's label point
// is projected through the drawing camera every frame, so a name always faces the player, and
// it hides when its vehicle is behind the camera, off the screen or too far to matter. A name
// never covers the HUD: one that would overlap anything another canvas draws (the speed figure,
// the gear, the buttons) stays hidden until its vehicle moves clear.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class Node;
class Text;
class World;
class UsernameDisplay;

class NameTags : public Behaviour {
public:
    float maxDistance = 120;  // metres
    void lateFrameTick() override;

private:
    struct Tag {
        Ref<UsernameDisplay> source;
        Ref<Text> shown;
    };
    std::vector<Tag> tags_;
    struct Rect {
        float x0, y0, x1, y1;  // screen pixels
    };
    std::vector<Rect> hud_;  // what the other canvases draw this frame
    void gatherHud();
    bool coversHud(const Text& label);
};

// The canvas of name labels in the online ride.
void buildNameTags(World& world, Node& scene);

}  // namespace dl
