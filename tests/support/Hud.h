#pragma once
// A HUD canvas over the reference screen with buttons that record their presses, and a UI
// system with the given key and pad table.
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"

namespace dl::test {

// What a press handler on a HUD button does: value while held, 0 once released.
class PressProbe : public PointerHandler {
public:
    float value = 0;
    int downs = 0;
    void onPointerDown(const PointerEvent&) override {
        value = 1;
        ++downs;
    }
    void onPointerUp(const PointerEvent&) override { value = 0; }
};

struct Hud {
    World world;
    UiSystem& ui = UiSystem::install(world);
    Node* canvas = nullptr;

    explicit Hud(ui::Bindings bindings) {
        canvas = world.createRoot("Canvas");
        canvas->addComponent<Canvas>();
        ui.setScreenSize({1920, 1080});
        ui.setBindings(std::move(bindings));
    }
    Button* button(const std::string& name, Vec2 anchor, Vec2 offset = {0, 0}, Vec2 size = {200, 200}) {
        Node* n = canvas->createChild(name);
        auto* b = n->addComponent<Button>();
        b->anchor = anchor;
        b->pivot = anchor;
        b->offset = offset;
        b->size = size;
        n->addComponent<PressProbe>();
        return b;
    }
    PressProbe& probe(const std::string& name) { return *world.find(name)->getComponent<PressProbe>(); }
    void frame() { world.advanceFrame(1.0f / 60); }
};

}  // namespace dl::test
