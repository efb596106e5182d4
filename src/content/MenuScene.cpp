/*
 * Builds the main menu and the pause overlay in code, and registers both with the world. The menu
 * is a scene of its own, while the overlay is added by a hook to the scene named Game. Button
 * handlers hold a Ref to the component they call and test it at each click, so a press after that
 * component is gone does nothing.
 */
#include "content/FlowScenes.h"
#include "content/UiBuild.h"
#include "flow/PauseMenu.h"
#include "flow/menu.h"
#include "platform/engine/Node.h"
#include "profile/ProfileKeys.h"
#include "platform/engine/World.h"

namespace dl {

namespace {
// The menu has no map picker: Play rides the one track there is when the stored map would
// create none.
constexpr int kFirstTrack = 5;
// The same 1 to 9 that mapCatalogue() lists. A map added there needs this range widened, or PLAY
// would swap its number for 5.
bool mapExists(int code) { return code >= 1 && code <= 9; }
}  // namespace

void buildMenuScene(World& world) {
    Node* root = uib::canvas(world, "MenuCanvas");
    uib::backdrop(*root, "Background", {0.07f, 0.09f, 0.12f, 1});
    uib::panel(*root, "Stripe", {{0.5f, 0.355f}, {0.5f, 0.5f}, {0, 0}, {1920, 300}}, {0.95f, 0.55f, 0.1f, 0.12f})
        ->cornerRadius = 0;
    uib::label(*root, "Title", "<b>DIRTLINE</b>", {{0.5f, 0.33f}, {0.5f, 0.5f}, {0, 0}, {1400, 180}}, 150)
        ->color = {1, 0.62f, 0.15f, 1};
    uib::label(*root, "Subtitle", "motorbike stunts", {{0.5f, 0.33f}, {0.5f, 0.5f}, {0, 120}, {1200, 60}}, 44)
        ->color = {0.85f, 0.88f, 0.92f, 1};

    auto* m = root->addComponent<menu>();
    auto* pause = root->addComponent<PauseMenu>();  // carries QuitGame; no panel to show here
    Ref<menu> mref = m;
    Button* play = uib::button(*root, "Play", "PLAY", {{0.5f, 0.62f}, {0.5f, 0.5f}, {0, 0}, {520, 150}}, "play");
    play->fontSize = 64;
    play->normalColor = {0.95f, 0.55f, 0.1f, 0.9f};
    play->pressedColor = {1, 0.75f, 0.3f, 1};
    // Holds world by reference, so the world has to outlive the button. A stored number outside
    // the range, such as 12, is overwritten in the profile with 5 before Play() is called; a valid
    // one is left alone.
    play->onClick.add([mref, &world] {
        if (!mref) return;
        if (!mapExists(profile::keys::mapacode.get(world.profile())))
            profile::keys::mapacode.set(world.profile(), kFirstTrack);
        mref->Play();
    });
    Ref<PauseMenu> pref = pause;
    Button* quit = uib::button(*root, "Quit", "QUIT", {{0.5f, 0.62f}, {0.5f, 0.5f}, {0, 190}, {520, 120}});
    quit->fontSize = 50;
    quit->onClick.add([pref] {
        if (pref) pref->QuitGame();
    });
    uib::label(*root, "Hint", "Press H for the controls", {{0.5f, 1}, {0.5f, 1}, {0, -30}, {1200, 50}}, 32)
        ->color = {0.7f, 0.74f, 0.8f, 1};
}

// The pause button sits on the canvas itself and the four choices on the panel, so hiding the
// panel leaves the button in view. PauseMenu receives the panel through pauseMenuUI.
Node* buildPauseUi(World& world) {
    Node* root = uib::canvas(world, "PauseCanvas", 10);
    auto* pm = root->addComponent<PauseMenu>();
    Ref<PauseMenu> ref = pm;

    // Top left: the top centre carries the gear and speed, the top right the view button.
    Button* pauseButton = uib::button(*root, "pause", "", {{0, 0}, {0, 0}, {40, 40}, {130, 130}}, "pause");
    pauseButton->onClick.add([ref] {
        if (ref) ref->Pause();
    });

    Node* panel = root->createChild("PausePanel");
    panel->addComponent<Image>()->fillParent = true;
    panel->getComponent<Image>()->color = {0, 0, 0, 0.6f};
    panel->getComponent<Image>()->cornerRadius = 0;
    panel->getComponent<Image>()->raycastTarget = true;  // the ride's controls below stay untouched
    pm->pauseMenuUI = panel;

    uib::panel(*panel, "Frame", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 860}}, {0.1f, 0.11f, 0.14f, 0.97f})
        ->cornerRadius = 32;
    uib::label(*panel, "Title", "<b>PAUSED</b>", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -330}, {700, 120}}, 84)
        ->color = {1, 0.62f, 0.15f, 1};
    struct Entry {
        const char* name;
        const char* label;
        const char* icon;
        // A member function pointer for each row lets one loop make all four buttons.
        void (PauseMenu::*op)();
    };
    const Entry entries[] = {
        {"resume", "RESUME", "play", &PauseMenu::Resume},
        {"restart", "RESTART", "retry", &PauseMenu::LoadRestart},
        {"menu", "MENU", "menu", &PauseMenu::LoadMenu},
        {"quit", "QUIT", "", &PauseMenu::QuitGame},
    };
    // Offsets grow downward from the centre and mark each button's top edge: -200, -55, 90 and
    // 235. At 120 high and 145 apart they leave gaps of 25, and the last ends at 355, inside the
    // frame's lower edge at 430.
    float y = -200;
    for (const auto& e : entries) {
        Button* b = uib::button(*panel, e.name, e.label, {{0.5f, 0.5f}, {0.5f, 0}, {0, y}, {560, 120}}, e.icon);
        b->fontSize = 48;
        // Copied out because the handler outlives the local entries array.
        auto op = e.op;
        b->onClick.add([ref, op] {
            if (ref) (ref.get()->*op)();
        });
        y += 145;
    }
    // Hidden only once it is filled, so a ride begins with just the pause button showing.
    panel->setActive(false);
    return root;
}

void registerFlowScenes(World& world) {
    world.registerScene("Menu", buildMenuScene);
    // The hook looks for the canvas by name, so this string has to match the one buildPauseUi
    // gives it, or a second set-up would add a second overlay.
    world.addSceneHook([](World& w) {
        // Once per ride, even if the set-up ran twice.
        if (w.sceneName() == "Game" && !w.find("PauseCanvas")) buildPauseUi(w);
    });
}

}  // namespace dl
