/*
 * Builds the three online scenes, Loading, Rooms and Online, and registers them by name with the
 * World. Each builder makes its nodes detached, wires the behaviours to their widgets and only
 * then adds the root, so nothing wakes half set up. Each then adds a connection-lost panel on a
 * canvas of its own. The behaviours do the online work; the code here supplies their widgets,
 * click handlers and starting visibility.
 */
#include "content/online/OnlineScenes.h"

#include <memory>

#include "content/common/GameSettings.h"
#include "content/common/UiBuild.h"
#include "content/maps/Maps.h"
#include "content/online/GameRoomRules.h"
#include "content/online/NameEditor.h"
#include "content/online/NameTags.h"
#include "content/online/OnlineChatPart.h"
#include "content/online/OnlineVehicles.h"
#include "online/ConnectToServer.h"
#include "online/ConnectionLost.h"
#include "online/CreateAndJoinRooms.h"
#include "online/customizer.h"
#include "online/disconectserv.h"
#include "online/exitmenu.h"
#include "online/namesala.h"
#include "online/noconectt.h"
#include "online/onlinemap.h"
#include "online/ping.h"
#include "online/pronline.h"
#include "online/romm.h"
#include "online/roomlist.h"
#include "online/usersonline.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/widgets/Canvas.h"
#include "profile/ProfileKeys.h"
#include "rider/SimpleSpinner.h"

namespace dl {

namespace {

const Vec4 kBackground{0.07f, 0.09f, 0.12f, 1};
const Vec4 kFrame{0.1f, 0.11f, 0.14f, 0.97f};
const Vec4 kOrange{1, 0.62f, 0.15f, 1};

// Offsets run from the anchor, the parent's centre unless another is given, to the widget's
// centre, with y growing downwards.
uib::Place at(Vec2 offset, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) { return {anchor, {0.5f, 0.5f}, offset, size}; }

InputField* field(Node& parent, const std::string& name, const std::string& placeholder, const uib::Place& p) {
    auto* f = parent.createChild(name)->addComponent<InputField>();
    uib::place(*f, p);
    f->placeholder = placeholder;
    // The same limit the server rules use for room names; the player-count field gets it too.
    f->characterLimit = static_cast<int>(kRoomNameCharacters);
    return f;
}

// A button back to the menu, where the client is disconnected.
void menuButton(World& world, Node& parent, const uib::Place& p) {
    // The handler keeps a reference to the World, which must outlive the button.
    uib::button(parent, "menu", "MENU", p, "menu")->onClick.add([&world] { world.loadScene("Menu"); });
}

// Over everything the scene shows, hidden until the connection is lost: the word that it was,
// and the way back to the menu.
void connectionLostPanel(World& world) {
    // Added to the World once wired, so the watch wakes with its panel set.
    auto owned = Node::create("ConnLostCanvas");
    // The plain pointer stays usable after `owned` is moved into the World at the end, since the
    // node itself does not move.
    Node* canvas = owned.get();
    // Above the other canvases ordered here: the ride's HUD at 5, the chat at 6 and the name
    // labels at 1.
    canvas->addComponent<Canvas>()->sortOrder = 20;
    auto* watch = canvas->addComponent<ConnectionLost>();
    Image* panel = uib::backdrop(*canvas, "connlost", {0, 0, 0, 0.7f});
    uib::panel(panel->node(), "Frame", at({0, 0}, {900, 560}), kFrame)->cornerRadius = 32;
    uib::label(panel->node(), "Title", "<b>CONNECTION LOST</b>", at({0, -170}, {860, 110}), 70)->color = kOrange;
    uib::label(panel->node(), "Hint", "The connection to the room service was lost.", at({0, -50}, {860, 70}), 38);
    uib::button(panel->node(), "connlostmenu", "MENU", at({0, 150}, {460, 120}), "menu")
        ->onClick.add(uib::call(watch, &ConnectionLost::BackToMenu));
    watch->connlost = &panel->node();
    // Only the panel is switched off. The watch sits on the canvas node, which stays active and
    // can show the panel later.
    panel->node().setActive(false);
    world.addRoot(std::move(owned));
}

// One room of the lobby's list: its name and player count on a button that joins it.
std::unique_ptr<Node> buildRoomEntry(World&) {
    auto entry = Node::create("romm");
    auto* b = entry->addComponent<Button>();
    // Anchored and pivoted at the top centre, so the offset EntryStack sets later places the row's
    // top edge.
    uib::place(*b, {{0.5f, 0}, {0.5f, 0}, {0, 0}, {940, 90}});
    auto* r = entry->addComponent<romm>();
    r->Name = uib::label(*entry, "Name", "", {{0, 0.5f}, {0, 0.5f}, {40, 0}, {700, 80}}, 44, Text::Align::Left);
    r->Users = uib::label(*entry, "Users", "", {{1, 0.5f}, {1, 0.5f}, {-40, 0}, {160, 80}}, 44, Text::Align::Right);
    // A room's name is a player's typing: shown as typed, never read as markup.
    r->Name->richText = false;
    // The entry's own component handles the click, so each row joins through its own romm.
    b->onClick.add(uib::call(r, &romm::JoinRoom));
    return entry;
}

// Stacks the room entries under it, one row each, top down, as they come.
class EntryStack : public Behaviour {
public:
    // The entries are 90 high, so this leaves a gap of 10 between them.
    float rowHeight = 100;
    void lateFrameTick() override {
        const auto& rows = node().children();
        // Rows are laid out again only when their number changes; on other frames this costs one
        // comparison.
        if (rows.size() == placed_) return;
        placed_ = rows.size();
        float y = 0;
        for (const auto& row : rows)
            if (auto* w = row->getComponent<Widget>()) {
                // The first three rows land at 0, 100 and 200. A child without a widget takes up
                // no row.
                w->offset = {0, y};
                y += rowHeight;
            }
    }

private:
    // Starts at 0, so an empty list needs no layout and the first entries to arrive trigger one.
    std::size_t placed_ = 0;
};

}  // namespace

void buildLoadingScene(World& world) {
    auto owned = Node::create("LoadingCanvas");
    Node* root = owned.get();
    root->addComponent<Canvas>();
    uib::backdrop(*root, "Background", kBackground);
    uib::label(*root, "Connecting", "<b>CONNECTING...</b>", at({0, -60}, {1400, 140}), 90)->color = kOrange;
    // Turning while the connection is sought, so the wait never looks like a hang.
    Image* spinner = uib::panel(*root, "Spinner", at({0, 90}, {90, 90}), kOrange);
    spinner->cornerRadius = 12;
    spinner->node().addComponent<SimpleSpinner>();
    // Both the connecting behaviour and the fallback sit on the root, so they keep running while
    // the failure panel is hidden.
    root->addComponent<ConnectToServer>();
    auto* fallback = root->addComponent<noconectt>();

    Image* panel = uib::backdrop(*root, "failconnect", {0, 0, 0, 0.6f});
    uib::panel(panel->node(), "Frame", at({0, 0}, {900, 520}), kFrame)->cornerRadius = 32;
    uib::label(panel->node(), "Title", "<b>NO CONNECTION</b>", at({0, -150}, {860, 110}), 70)->color = kOrange;
    uib::label(panel->node(), "Hint", "The room server could not be reached.", at({0, -40}, {860, 70}), 38);
    menuButton(world, panel->node(), at({0, 140}, {460, 120}));
    // The panel is handed over before the root joins the World, as the fallback needs it to have
    // something to show.
    fallback->failconnect = &panel->node();
    panel->node().setActive(false);
    world.addRoot(std::move(owned));
    // Added as a second root with its own canvas, so it does not depend on the loading canvas.
    connectionLostPanel(world);
}

void buildRoomsScene(World& world) {
    auto owned = Node::create("RoomsCanvas");
    Node* root = owned.get();
    root->addComponent<Canvas>();
    uib::backdrop(*root, "Background", kBackground);
    uib::label(*root, "Title", "<b>ROOMS</b>", at({0, 80}, {800, 120}, {0.5f, 0}), 90)->color = kOrange;

    // The user count and the ping each pair a behaviour on the root with a label it is given to
    // write to.
    auto* users = root->addComponent<usersonline>();
    users->txt = uib::label(*root, "usersonline", "", {{0, 0}, {0, 0}, {60, 50}, {500, 70}}, 44, Text::Align::Left);
    auto* pinger = root->addComponent<ping>();
    pinger->pingtext = uib::label(*root, "pingtext", "", {{1, 0}, {1, 0}, {-60, 50}, {200, 70}}, 44,
                                  Text::Align::Right);
    uib::label(*root, "PingLabel", "PING", {{1, 0}, {1, 0}, {-270, 50}, {160, 70}}, 44, Text::Align::Right);

    // The lobby's controls, on the object room entries find by its name.
    Node* lobby = root->createChild("CreateAndJoinRooms");
    // The inputs and the private toggle are handed to this one component, and the create, join and
    // random buttons all call it.
    auto* cj = lobby->addComponent<CreateAndJoinRooms>();
    uib::label(*lobby, "NameLabel", "ROOM NAME", at({-520, -300}, {600, 60}), 40);
    cj->joinInput = field(*lobby, "joinInput", "room name", at({-520, -220}, {600, 90}));
    uib::label(*lobby, "MaxLabel", "PLAYERS", at({-520, -120}, {600, 60}), 40);
    // The 50 is only the placeholder; the field itself starts without text set here.
    cj->maxinput = field(*lobby, "maxinput", "50", at({-520, -40}, {600, 90}));
    cj->privrom = lobby->createChild("privrom")->addComponent<Toggle>();
    uib::place(*cj->privrom, at({-520, 60}, {600, 80}));
    cj->privrom->label = "PRIVATE";
    uib::button(*lobby, "create", "CREATE", at({-670, 180}, {290, 110}))
        ->onClick.add(uib::call(cj, &CreateAndJoinRooms::Create));
    uib::button(*lobby, "join", "JOIN", at({-370, 180}, {290, 110}))
        ->onClick.add(uib::call(cj, &CreateAndJoinRooms::JoinRoom));
    // Random join is a ticket unlock; until it is bought a locked stand-in shows.
    Button* random = uib::button(*lobby, "random", "JOIN RANDOM", at({-520, 310}, {600, 110}));
    random->onClick.add(uib::call(cj, &CreateAndJoinRooms::JoinRandom));
    Button* locked = uib::button(*lobby, "randomlocked", "JOIN RANDOM (LOCKED)", at({-520, 310}, {600, 110}));
    locked->interactable = false;
    // Read once while the scene is built, so a change to the profile shows when the scene is next
    // loaded.
    const bool unlocked = profile::keys::rr.get(world.profile()) == 1;
    // Both buttons share one place, and opposite states make sure exactly one of them shows.
    random->node().setActive(unlocked);
    locked->node().setActive(!unlocked);

    // The live rooms, listed once from the first update.
    uib::panel(*root, "RoomsFrame", at({380, 40}, {1000, 760}), kFrame)->cornerRadius = 24;
    uib::label(*root, "ListTitle", "LIVE ROOMS", at({380, -300}, {940, 70}), 44)->color = kOrange;
    // A see-through strip 1 unit high that serves only as the origin of the list. With its pivot
    // at the top centre, the first row starts at -240 and the rest run down over the frame.
    Image* content = uib::panel(*root, "Content", at({380, -240}, {940, 1}), {0, 0, 0, 0});
    content->pivot = {0.5f, 0};
    // On the node that holds the entries, as it stacks its own node's children.
    content->node().addComponent<EntryStack>();
    auto* list = root->addComponent<roomlist>();
    // The list is given a builder rather than a finished node, so each room can have its own
    // entry.
    list->roomEntry = Template{"romm", buildRoomEntry};
    // The list is the one the lobby sent first; entering the scene again asks for a fresh one.
    uib::button(*root, "refreshrooms", "REFRESH", at({760, -300}, {210, 80}))->onClick.add([&world] {
        world.loadScene("Rooms");
    });

    menuButton(world, *root, {{0, 1}, {0, 1}, {60, -50}, {300, 110}});
    // The garage's choices go with the player into any room joined from here.
    auto* looks = root->addComponent<customizer>();
    // The settings service is optional; without it the link keeps the component's own default.
    if (const auto* settings = world.service<GameSettings>()) looks->chatGroupUrl = settings->online.chatGroupUrl;
    uib::button(*root, "chatgroup", "PLAYERS' GROUP", {{0, 1}, {0, 1}, {400, -50}, {420, 110}})
        ->onClick.add(uib::call(looks, &customizer::OpenChatGroup));
    // Last, so its panel lies over the lobby.
    buildNameEditor(*root);
    // All of the lobby's wiring is done by now, so its behaviours start with their widgets set.
    world.addRoot(std::move(owned));
    connectionLostPanel(world);
}

// The scene is built as two roots: the world part, with light, camera, maps, chat, player spawner
// and name labels, and the HUD with the room's name, player count and leave panel.
void buildOnlineScene(World& world) {
    auto owned = Node::create("Online");
    Node* scene = owned.get();
    Node* sun = scene->createChild("Sun");
    sun->transform().setRotation(quatFromEuler(50, -30, 0));
    sun->addComponent<Light>();
    Node* cam = scene->createChild("Main Camera");
    // Raised, set back and tilted 18 degrees, so the camera starts out looking down at the area
    // around the origin.
    cam->transform().setPosition({0, 6, -14});
    cam->transform().setRotation(quatFromEuler(18, 0, 0));
    cam->addComponent<Camera>();
    // The tag lets other code find this camera without a pointer to it.
    cam->setTag("MainCamera");

    auto* maps = scene->createChild("Maps")->addComponent<onlinemap>();
    // The four maps are handed over as templates, under the numbers 1 to 4 that mapTemplate takes.
    maps->mapaisla = mapTemplate(1);
    maps->mapacity = mapTemplate(2);
    maps->mapapuer = mapTemplate(3);
    maps->mapahigh = mapTemplate(4);

    auto ownedHud = Node::create("OnlineCanvas");
    Node* hud = ownedHud.get();
    // Above the name labels at 1 and below the chat at 6.
    hud->addComponent<Canvas>()->sortOrder = 5;
    auto* name = hud->addComponent<namesala>();
    // Top left, the room's name over its player count: the top centre holds the ride's gear and
    // speed, the top right its view button.
    name->romnam = uib::label(*hud, "romnam", "", {{0, 0}, {0, 0}, {40, 40}, {900, 70}}, 48, Text::Align::Left);
    // A room's name is typed by a player, so it is shown as plain text here as in the lobby's
    // list.
    name->romnam->richText = false;
    auto* count = hud->addComponent<pronline>();
    count->txtpr = uib::label(*hud, "txtpr", "", {{0, 0}, {0, 0}, {40, 115}, {420, 70}}, 44, Text::Align::Left);
    // On the HUD node and not on the panel, so it stays active to open the panel while that is
    // hidden.
    auto* exit = hud->addComponent<exitmenu>();
    uib::button(*hud, "exit", "", {{1, 0}, {1, 0}, {-250, 40}, {130, 130}}, "menu")
        ->onClick.add(uib::call(exit, &exitmenu::activeexit));
    Image* panel = uib::backdrop(*hud, "exitmen", {0, 0, 0, 0.6f});
    uib::panel(panel->node(), "Frame", at({0, 0}, {760, 640}), kFrame)->cornerRadius = 32;
    uib::label(panel->node(), "Title", "<b>LEAVE ROOM?</b>", at({0, -220}, {700, 110}), 72)->color = kOrange;
    uib::button(panel->node(), "leave", "LEAVE", at({0, -70}, {560, 120}), "menu")
        ->onClick.add(uib::call(exit, &exitmenu::leeaverom));
    uib::button(panel->node(), "close", "RIDE ON", at({0, 75}, {560, 120}), "play")
        ->onClick.add(uib::call(exit, &exitmenu::closeexit));
    uib::button(panel->node(), "quit", "QUIT", at({0, 220}, {560, 120}))
        ->onClick.add(uib::call(exit, &exitmenu::QuitGame));
    // The panel the exit button opens; it is set before the HUD joins the World below.
    exit->exitmen = &panel->node();
    panel->node().setActive(false);

    // These three add their nodes under the scene's root while it is still detached, so they enter
    // the World together with the camera and maps.
    buildOnlineChat(world, *scene);
    addPlayerSpawner(world, *scene);
    buildNameTags(world, *scene);
    // The scene goes in before the HUD, and the connection-lost panel after both.
    world.addRoot(std::move(owned));
    world.addRoot(std::move(ownedHud));
    connectionLostPanel(world);
}

// Must run before any of these scenes is loaded by name.
void registerOnlineScenes(World& world) {
    world.registerScene("Loading", buildLoadingScene);
    world.registerScene("Rooms", buildRoomsScene);
    world.registerScene("Online", buildOnlineScene);
    world.addSceneHook([](World& w) {
        // Whenever the hook runs in the menu, it makes sure one disconnecting object is there; the
        // find() keeps a second from being added beside it.
        if (w.sceneName() == "Menu" && !w.find("disconectserv"))
            w.createRoot("disconectserv")->addComponent<disconectserv>();
    });
}

}  // namespace dl
