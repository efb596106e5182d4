// The "Menu" scene (the showroom world, then the canvas its panels are built on) and the ride's pause UI.
#include "content/scenes/FlowScenes.h"

#include <functional>
#include <memory>

#include "content/common/GameSettings.h"
#include "content/common/UiBuild.h"
#include "content/scenes/MenuPanels.h"
#include "content/scenes/Showroom.h"
#include "content/scenes/UprightLayout.h"
#include "flow/PauseMenu.h"
#include "garage/menubik.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "ride/Circuit.h"
#include "ride/WayBack.h"
#include "rider/cameramenumov.h"

namespace dl {

void buildMenuScene(World& world) {
    const GameSettings defaults;
    const GameSettings* settings = world.service<GameSettings>();
    if (!settings) settings = &defaults;

    // The garage's showroom and camera, built detached so every field is set before they wake.
    auto owned = Node::create("MenuWorld");
    buildGarageSet(*owned);
    Showroom room = buildShowroom(*owned);
    // The vehicle stands side-on to the camera, right of the pickers' column; the rider beside it.
    room.rider->transform().setPosition({1.5f, 0.98f, 1.3f});
    room.rider->transform().setRotation(quatFromEuler(0, 205, 0));
    Node* cam = owned->createChild("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition(cameramenumov::kBikeView);
    cam->transform().setRotation(quatFromEuler(9, 5, 0));
    cam->addComponent<Camera>()->fieldOfView = 50;
    auto* camMove = cam->addComponent<cameramenumov>();

    // The menu's canvas too, so the panels' behaviours wake with their fields set.
    auto canvas = Node::create("MenuCanvas");
    canvas->addComponent<Canvas>();
    auto openMaps = std::make_shared<std::function<void()>>();
    Node* menn = buildMainPanel(*canvas, world, openMaps);
    addTipsAndLinks(*menn, *settings);
    buildGarageScreen(*canvas, *menn, *camMove, room.models->node());
    buildSettingsScreen(*canvas, *menn);
    Node* shopPanel = buildShopScreen(*canvas, *menn);
    buildMapsScreen(*canvas, *menn, *shopPanel, openMaps);
    layOutMenuUpright(*canvas);

    world.addRoot(std::move(owned));
    world.addRoot(std::move(canvas));
}

Node* buildPauseUi(World& world) {
    Node* root = uib::canvas(world, "PauseCanvas", 10);
    auto* pm = root->addComponent<PauseMenu>();

    // Top left: the top centre carries the gear and speed, the top right the view button.
    Button* pauseButton = uib::button(*root, "pause", "", {{0, 0}, {0, 0}, {40, 40}, {130, 130}}, "pause");
    pauseButton->onClick.add(uib::call(pm, &PauseMenu::Pause));

    Node* panel = root->createChild("PausePanel");
    panel->addComponent<Image>()->fillParent = true;
    panel->getComponent<Image>()->color = {0, 0, 0, 0.6f};
    panel->getComponent<Image>()->cornerRadius = 0;
    panel->getComponent<Image>()->raycastTarget = true;  // the ride's controls below stay untouched
    pm->pauseMenuUI = panel;

    uib::panel(*panel, "Frame", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 990}}, {0.1f, 0.11f, 0.14f, 0.97f})
        ->cornerRadius = 32;
    uib::label(*panel, "Title", "<b>PAUSED</b>", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -400}, {700, 120}}, 84)->color = {
        1, 0.62f, 0.15f, 1};
    struct Entry {
        const char* name;
        const char* label;
        const char* icon;
        void (PauseMenu::*op)();
    };
    const Entry entries[] = {
        {"resume", "RESUME", "play", &PauseMenu::Resume},
        {"restart", "RESTART", "retry", &PauseMenu::LoadRestart},
        {"menu", "MENU", "menu", &PauseMenu::LoadMenu},
        {"quit", "QUIT", "", &PauseMenu::QuitGame},
    };
    float y = -270;
    auto entry = [&](const char* name, const char* label, const char* icon) {
        Button* b = uib::button(*panel, name, label, {{0.5f, 0.5f}, {0.5f, 0}, {0, y}, {560, 120}}, icon);
        b->fontSize = 48;
        y += 145;
        return b;
    };
    entry(entries[0].name, entries[0].label, entries[0].icon)->onClick.add(uib::call(pm, entries[0].op));
    // The way back resumes the ride and puts the rider back on the track (on the open maps, at the
    // start); only a ride scene with a vehicle has one.
    if (auto* back = world.findObjectOfType<WayBack>()) {
        Button* b = entry("totrack", back->circuit ? "BACK TO TRACK" : "BACK TO START", "");
        b->onClick.add(uib::call(pm, &PauseMenu::Resume));
        b->onClick.add(uib::call(back, &WayBack::ToTrack));
    }
    for (std::size_t i = 1; i < std::size(entries); ++i)
        entry(entries[i].name, entries[i].label, entries[i].icon)->onClick.add(uib::call(pm, entries[i].op));
    panel->setActive(false);
    layOutPauseUpright(*root);
    return root;
}

void registerFlowScenes(World& world) {
    world.registerScene("Menu", buildMenuScene);
    world.addSceneHook([](World& w) {
        // Once per ride, even if the set-up ran twice.
        if (w.sceneName() == "Game" && !w.find("PauseCanvas")) buildPauseUi(w);
    });
}

}  // namespace dl
