#include "DrawProbe.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

namespace dl::probe {

void build(World& world) {
    UiSystem::install(world);
    Node* root = world.createRoot("Canvas");
    root->addComponent<Canvas>();
    auto* b = root->createChild("forward")->addComponent<Button>();
    b->anchor = b->pivot = {0, 0};
    b->offset = {1500, 700};
    b->size = {300, 300};
    b->normalColor = {0.2f, 0.2f, 0.2f, 1};
    b->pressedColor = {0, 1, 0, 1};
    b->icon = "up";
    auto* t = root->createChild("label")->addComponent<Text>();
    t->anchor = t->pivot = {0, 0};
    t->offset = {200, 100};
    t->size = {700, 200};
    t->text = "<b>HELLO</b>";
    t->fontSize = 120;
}

bool pressed(World& world) { return world.find("forward")->getComponent<Button>()->pressed(); }
void setScreen(World& world, float w, float h) { UiSystem::install(world).setScreenSize({w, h}); }
bool helpVisible(World& world) { return UiSystem::install(world).helpVisible(); }

}  // namespace dl::probe
