// Keys acting as touches: a key pressed and let go over a HUD of six bound controls in a scene of
// many other nodes, and, for scale, one scene-wide search of a node by its name.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"

namespace {

using namespace dl;

// N plain nodes under ten roots, then a HUD whose buttons the table's names stand for.
void buildScene(World& world, int n) {
    for (int r = 0; r < 10; ++r) {
        Node* root = world.createRoot("root" + std::to_string(r));
        for (int i = 0; i < n / 10; ++i) root->createChild("n");
    }
    Node* hud = world.createRoot("Canvas");
    hud->addComponent<Canvas>();
    const char* names[] = {"forward", "backward", "left", "right", "uop", "pause"};
    for (int i = 0; i < 6; ++i) {
        auto* b = hud->createChild(names[i])->addComponent<Button>();
        b->anchor = b->pivot = {float(i) / 5, 1};
        b->size = {200, 200};
    }
}

ui::Bindings bindings() {
    using ui::Key;
    return {{
        {"Throttle", {"forward"}, {Key::Up}},
        {"Brake", {"backward"}, {Key::Down}},
        {"Steer left", {"left"}, {Key::Left}, {}, {}, -1},
        {"Steer right", {"right"}, {Key::Right}, {}, {}, 1},
        {"Wheelie", {"uop"}, {Key::Space}},
        {"Pause / resume", {"resume", "pause"}, {Key::Escape}},
    }};
}

// Escape: the control's first name means nothing in this scene, the second its pause button.
void BM_KeyPressAndRelease(benchmark::State& state) {
    World world;
    buildScene(world, int(state.range(0)));
    UiSystem& ui = UiSystem::install(world);
    ui.setScreenSize({1920, 1080});
    ui.setBindings(bindings());
    auto* pause = world.find("pause")->getComponent<Button>();
    int clicks = 0;
    pause->onClick.add([&clicks] { ++clicks; });
    for (auto _ : state) {
        ui.keyDown(ui::Key::Escape);
        ui.deliver();
        ui.keyUp(ui::Key::Escape);
        ui.deliver();
    }
    if (clicks != int(state.iterations())) state.SkipWithError("the key did not click the pause button");
}
BENCHMARK(BM_KeyPressAndRelease)->Arg(100)->Arg(10000);

void BM_FindByName(benchmark::State& state) {
    World world;
    buildScene(world, int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world.find("pause"));
}
BENCHMARK(BM_FindByName)->Arg(100)->Arg(10000);

}  // namespace
