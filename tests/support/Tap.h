#pragma once
// A finger tap on a widget node where it is drawn on the UiSystem's screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Widget.h"

namespace dl::test {

inline void tap(World& world, const std::string& name) {
    Node* n = world.find(name);
    ASSERT_NE(n, nullptr) << name;
    UiSystem& ui = UiSystem::install(world);
    auto* w = n->getComponent<Widget>();
    auto* c = UiSystem::canvasOf(*w);
    const auto r = w->rect(ui.layoutSize(*c));
    const Vec2 p = Vec2{r.x + r.w / 2, r.y + r.h / 2} * ui.scale(*c);
    ui.pointerDown(1, p);
    ui.pointerUp(1, p);
    world.advanceFrame(1.0f / 60);
}

}  // namespace dl::test
