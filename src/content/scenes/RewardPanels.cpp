/*
 * Builds the shop, prize-wheel and settings panels as trees of widgets, and the nodes that apply
 * the stored settings in a scene. Each panel starts in panelRoot as a detached tree; its builder
 * adds the behaviours, points their fields at the widgets, binds the widgets' events to the
 * behaviours' methods and then hands the tree to attach. That order matters, because a behaviour
 * that woke earlier would find its fields unset. settingsPanel makes the rows that the menu and
 * the ride share, while addSettingsAppliers works without a settings panel being open.
 */
#include "content/scenes/RewardPanels.h"

#include <memory>
#include <string>

#include "content/common/UiBuild.h"
#include "content/scenes/DesktopSettings.h"
#include "flow/FpsDisplay.h"
#include "flow/GroupVolumes.h"
#include "flow/Logicacontroles.h"
#include "flow/SettingsHold.h"
#include "flow/SoundManager.h"
#include "flow/boolfps.h"
#include "flow/fpsonof.h"
#include "flow/logicacalidad.h"
#include "flow/showfps.h"
#include "flow/startcalidad.h"
#include "flow/strokelogic.h"
#include "flow/stser.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Canvas.h"
#include "rewards/InicioNewAds.h"
#include "rewards/SampleProjectSpinManager.h"
#include "rewards/ShopOffers.h"
#include "rewards/SpinAd.h"
#include "rewards/buybytickets.h"
#include "rewards/desb.h"
#include "rewards/ticketsmanager.h"

namespace dl {

namespace {

// The alpha of 0.96 lets a little of the background through; the wheel and the ride's settings set
// it to 1 after panelRoot returns.
const Vec4 kPanelColor{0.1f, 0.11f, 0.14f, 0.96f};
const Vec4 kOrange{0.95f, 0.55f, 0.1f, 0.9f};

// Built detached, so every field is set before the behaviours wake when it joins the scene.
std::unique_ptr<Node> panelRoot(const std::string& name, Vec2 size) {
    auto root = Node::create(name);
    auto* face = root->addComponent<Image>();
    face->anchor = {0, 0};
    face->pivot = {0, 0};
    face->size = size;
    face->color = kPanelColor;
    face->cornerRadius = 28;
    // The face takes the touches that miss the panel's widgets, so they don't reach what lies
    // underneath.
    face->raycastTarget = true;
    return root;
}

// Ownership passes to the parent, and the pointer returned is only a reference to the node. If the
// parent is itself still detached, as on the menu's canvas, the behaviours wait until that tree
// joins the world.
Node* attach(Node& parent, std::unique_ptr<Node> panel) { return parent.addChild(std::move(panel)); }

// Anchor and pivot are both the top-left corner, so offsets run right and down from the parent's
// corner.
uib::Place at(Vec2 offset, Vec2 size) { return {{0, 0}, {0, 0}, offset, size}; }

// Calls op on the behaviour while it lives.
// Where a settings row's caption and widget go across the panel.
struct Columns {
    // Measured from the panel's left edge. The menu's labels span 40 to 460 and its widgets 480 to
    // 1000; the ride's widgets end at 770, inside a panel 800 wide.
    float labelX, labelWidth, widgetX, widgetWidth;
};
constexpr Columns kMenuColumns{40, 420, 480, 520};
// Narrow, so the ride shows beside the panel while its look is being chosen.
constexpr Columns kRideColumns{30, 300, 340, 430};

// Adds one row: the caption and the list share y and a height of 80, and callers step y by 120,
// which leaves 40 between rows. The list's node takes `name`, the caption's the same name with
// "Label" after it.
Dropdown* dropdown(Node& panel, const Columns& c, const char* name, const char* caption, float y,
                   std::vector<std::string> options) {
    uib::label(panel, std::string(name) + "Label", caption, at({c.labelX, y}, {c.labelWidth, 80}), 40,
               Text::Align::Left);
    auto* d = panel.createChild(name)->addComponent<Dropdown>();
    uib::place(*d, at({c.widgetX, y}, {c.widgetWidth, 80}));
    d->options = std::move(options);
    return d;
}

// The settings rows, detached; the menu's panel adds the room statistics beside them. The volume
// slider's SoundManager goes on `volumeHost`, which wakes with the scene when it is not the panel.
std::unique_ptr<Node> settingsPanel(Node& parent, bool onRide, Node* volumeHost = nullptr) {
    const Columns& c = onRide ? kRideColumns : kMenuColumns;
    auto root = panelRoot("SettingsPanel", onRide ? Vec2{800, 860} : Vec2{1700, 940});
    Node& p = *root;
    uib::label(p, "Title", "<b>SETTINGS</b>", at({c.labelX, 30}, {600, 90}), 64, Text::Align::Left)->color = {1, 0.62f,
                                                                                                              0.15f, 1};

    // The parent has no world while its tree is still detached, so the level names then come from
    // the standard list instead of the world's settings.
    const std::vector<std::string> levels = parent.world() ? QualitySettings::of(*parent.world()).levelNames()
                                                           : QualitySettings::standardLevels();
    auto* quality = p.addComponent<logicacalidad>();
    quality->dropdownqua = dropdown(p, c, "dropdownqua", "GRAPHICS", 160, levels);
    // The event passes the new index but the method takes no argument, so the lambda drops it; the
    // rows below do the same with their own values.
    quality->dropdownqua->onValueChanged.add([f = uib::call(quality, &logicacalidad::Ajustarcalidad)](int) { f(); });

    auto* counter = p.addComponent<showfps>();
    counter->dropdownsf = dropdown(p, c, "dropdownsf", "FPS COUNTER", 280, {"HIDDEN", "SHOWN"});
    counter->dropdownsf->onValueChanged.add([f = uib::call(counter, &showfps::Ajustarshow)](int) { f(); });
    auto* counterToggle = p.addComponent<boolfps>();
    counterToggle->toogle = p.createChild("toogle")->addComponent<Toggle>();
    // On the menu the toggle stands right of the counter's list, which ends at 1000. The ride's
    // panel has no room there, so it goes under the last row, which ends at 720, and itself ends
    // at 840 of the panel's 860.
    uib::place(*counterToggle->toogle, onRide ? at({c.widgetX, 760}, {300, 80}) : at({1040, 280}, {300, 80}));
    counterToggle->toogle->label = "SHOW FPS";
    counterToggle->toogle->onValueChanged.add([f = uib::call(counterToggle, &boolfps::gofps)](bool) { f(); });

    uib::label(p, "volumeSliderLabel", "VOLUME", at({c.labelX, 400}, {c.labelWidth, 80}), 40, Text::Align::Left);
    // With a volumeHost the manager and its slider live in different trees, so the caller must
    // attach both.
    auto* sound = (volumeHost ? *volumeHost : p).addComponent<SoundManager>();
    sound->volumeSlider = p.createChild("volumeSlider")->addComponent<Slider>();
    uib::place(*sound->volumeSlider, at({c.widgetX, 400}, {c.widgetWidth, 80}));
    sound->volumeSlider->onValueChanged.add([f = uib::call(sound, &SoundManager::ChangeVolume)](float) { f(); });

    auto* controls = p.addComponent<Logicacontroles>();
    controls->dropdownctt = dropdown(p, c, "dropdownctt", "STEERING", 520, {"BUTTONS", "JOYSTICK"});
    controls->dropdownctt->onValueChanged.add([f = uib::call(controls, &Logicacontroles::Ajustarct)](int) { f(); });
    auto* stroke = p.addComponent<strokelogic>();
    stroke->dropdownstrok = dropdown(p, c, "dropdownstrok", "ENGINE", 640, {"FOUR-STROKE", "TWO-STROKE"});
    stroke->dropdownstrok->onValueChanged.add([f = uib::call(stroke, &strokelogic::AjustarStrok)](int) { f(); });
    return root;
}

}  // namespace

Node* buildShopPanel(Node& parent) {
    auto root = panelRoot("ShopPanel", {1100, 940});
    Node& p = *root;
    auto* buy = p.addComponent<buybytickets>();
    auto* balance = p.addComponent<ticketsmanager>();
    auto* hider = p.addComponent<desb>();
    uib::label(p, "Title", "<b>SHOP</b>", at({40, 30}, {500, 90}), 64, Text::Align::Left)->color = {1, 0.62f, 0.15f, 1};
    uib::label(p, "BalanceCaption", "TICKETS", at({640, 40}, {240, 70}), 40, Text::Align::Right);
    balance->txttik = uib::label(p, "txttik", "0", at({900, 30}, {160, 90}), 64, Text::Align::Left);

    for (std::size_t i = 0; i < shopOffers.size(); ++i) {
        const ShopOffer& o = shopOffers[i];
        // Two columns 520 apart, rows 190 apart: offer 3 falls in column 1, row 1, at (560, 350).
        // Offer 7 ends at y 890 of the panel's 940; a ninth offer would start at 920 and run off
        // the foot.
        const Vec2 cell{40.0f + float(i % 2) * 520, 160.0f + float(i / 2) * 190};
        Button* b = uib::button(p, std::string(o.button), shopLabel(o), at(cell, {500, 160}), "ticket");
        b->fontSize = 38;
        // Upright, one offer a row down the panel.
        uib::placeUpright(b->node(), at({40, 150 + float(i) * 135}, {960, 115}));
        // The offer's row holds member pointers: `op` picks the method of buybytickets that a
        // click calls, and `hides` the field of desb that receives this button. A new offer
        // therefore needs both in its row, and no code here.
        b->onClick.add(uib::call(buy, o.op));
        hider->*o.hides = &b->node();
    }
    return attach(parent, std::move(root));
}

Node* buildWheelPanel(Node& parent) {
    auto root = panelRoot("WheelPanel", {1100, 940});
    Node& p = *root;
    // A window over the shop: nothing of the panel below may show through.
    p.getComponent<Image>()->color.w = 1;
    uib::label(p, "Title", "<b>PRIZE WHEEL</b>", at({40, 30}, {520, 90}), 64, Text::Align::Left)->color = {1, 0.62f,
                                                                                                           0.15f, 1};
    // The balance beside the wheel, so a win shows where it happens.
    uib::label(p, "WheelBalanceCaption", "TICKETS", at({540, 40}, {180, 70}), 40, Text::Align::Right);
    p.addComponent<ticketsmanager>()->txttik = uib::label(p, "wheeltickets", "0", at({735, 30}, {110, 90}), 64,
                                                          Text::Align::Left);

    auto* wheel = p.createChild("spsm")->addComponent<SampleProjectSpinManager>();
    uib::place(*wheel, at({210, 125}, {680, 680}));
    const Vec4 colors[] = {{0.16f, 0.45f, 0.75f, 1}, {0.95f, 0.55f, 0.1f, 1}, {0.2f, 0.62f, 0.36f, 1}};
    for (int i = 0; i < 9; ++i) {
        // Slices 1, 4 and 7 pay a ticket; the others come up twice as often.
        const bool ticket = i % 3 == 1;
        // Three slices of weight 1 and six of weight 2 add up to 15, so a spin pays a ticket 3
        // times in 15, or one in five. The same i % 3 picks the colour, which makes the ticket
        // slices the orange ones.
        wheel->slices.push_back(
            {ticket ? "1 TICKET" : "TRY AGAIN", ticket ? "ticket" : "", ticket ? 1 : 2, colors[i % 3]});
    }
    auto* tick = p.createChild("WheelTick")->addComponent<AudioSource>();
    tick->clip = AudioClip::tone(1800, 0.015f, 0.25f);
    tick->playOnAwake = false;
    tick->group = SoundGroup::Interface;
    auto* win = p.createChild("WheelWin")->addComponent<AudioSource>();
    win->clip = AudioClip::tone(880, 0.35f, 0.4f);
    win->playOnAwake = false;
    win->group = SoundGroup::Interface;
    // The handlers hold a Ref and test it, so a sound whose node has gone is skipped instead of
    // being called through a dangling pointer.
    wheel->onTick.add([t = Ref<AudioSource>(tick)] {
        if (t) t->play();
    });
    wheel->onWin.add([w = Ref<AudioSource>(win)](int) {
        if (w) w->play();
    });

    auto* ad = p.addComponent<SpinAd>();
    Button* watch = uib::button(p, "botonanun", "WATCH A VIDEO TO SPIN", at({250, 815}, {600, 110}), "play");
    watch->fontSize = 40;
    watch->normalColor = kOrange;
    watch->onClick.add(uib::call(ad, &SpinAd::ShowAd));
    watch->node().setActive(false);
    Node* loading = p.createChild("loadcanv");
    auto* dim = loading->addComponent<Image>();
    dim->fillParent = true;
    dim->color = {0, 0, 0, 0.7f};
    // While the overlay shows, it fills the panel and takes its touches, so a second press can't
    // reach the video button.
    dim->raycastTarget = true;
    uib::label(*loading, "LoadingText", "LOADING...", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100}}, 60);
    loading->setActive(false);
    // SpinAd gets the button and the overlay as nodes because it switches them on and off; both
    // start hidden.
    ad->botonanun = &watch->node();
    ad->loadcanv = loading;
    ad->spsm = wheel;
    p.addComponent<InicioNewAds>()->adspin = ad;
    return attach(parent, std::move(root));
}

Node* buildSettingsPanel(Node& parent) {
    // The stored level and volume apply from the menu's first frame, not once this panel opens.
    auto appliers = Node::create("SettingsAppliers");
    appliers->addComponent<startcalidad>();
    // The appliers are still owned here, so a plain pointer is enough for settingsPanel to put the
    // SoundManager on them.
    auto panel = settingsPanel(parent, false, appliers.get());
    Node* stats = panel->createChild("StatsPanel");
    auto* statsFace = stats->addComponent<Image>();
    // Clears the FPS toggle, which ends at y 360, and leaves 40 to the panel's right and bottom
    // edges.
    uib::place(*statsFace, at({1100, 400}, {560, 500}));
    statsFace->color = {0.06f, 0.07f, 0.09f, 0.9f};
    auto* statsText = uib::label(*stats, "txt", "", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {520, 460}}, 34);
    stats->addComponent<stser>()->txt = statsText;
    addDesktopPages(*panel);
    Node* built = attach(parent, std::move(panel));
    // They hang from the tree's root, not from `parent`, so hiding the settings screen doesn't
    // stop them. The panel is attached first, so the slider is already in the tree when its
    // SoundManager joins.
    attach(*parent.root(), std::move(appliers));
    return built;
}

Node* buildRideSettings(World& world) {
    // Over the ride's controls, under the pause panel (10), which dims it and takes its touches.
    Node* canvas = uib::canvas(world, "SettingsCanvas", 9);
    // No volumeHost is passed below, so the ride's SoundManager sits on the closed panel and can't
    // set the volume at the start; Soundstart, added here, does that.
    addSettingsAppliers(*canvas);
    auto detached = settingsPanel(*canvas, true);
    // Taken before the move into attach; the node keeps its address when its owner changes, so the
    // pointer stays good.
    Node* panel = detached.get();
    auto* face = panel->getComponent<Image>();
    // Opaque: the ride's controls it covers must not show through as if they were live.
    face->color.w = 1;
    // Anchor and pivot move to the top-right corner, so the offset of -40 leaves a gap of 40 at
    // the right edge. The rows keep their places, being laid out from the panel's own corner.
    face->anchor = {1, 0};
    face->pivot = {1, 0};
    face->offset = {-40, 180};  // clear of the view button above it
    panel->addComponent<SettingsHold>();
    Button* close = uib::button(*panel, "closesettings", "CLOSE", at({560, 30}, {210, 90}));
    close->fontSize = 40;
    close->onClick.add([ref = Ref<Node>(panel)] {
        if (ref) ref->setActive(false);
    });
    // Switched off before it joins the live canvas, so the ride starts with the panel closed and
    // its behaviours don't wake until it is first opened.
    panel->setActive(false);
    attach(*canvas, std::move(detached));
    // Beside the pause button, top left.
    Button* open = uib::button(*canvas, "settings", "SETTINGS", at({190, 60}, {260, 90}));
    open->fontSize = 36;
    open->onClick.add([ref = Ref<Node>(panel)] {
        if (ref) ref->setActive(!ref->activeSelf());
    });
    // Upright, the button keeps its place by the pause button's portrait scale; the panel itself
    // is a landscape one, shown fitted by width.
    const uib::Upright upright[] = {{"settings", at({190, 60}, {260, 90})}};
    uib::layOutUpright(*canvas, upright);
    canvas->getComponent<Canvas>()->landscapeOnly.emplace_back(panel);
    return canvas;
}

Node* addSettingsAppliers(Node& parent) {
    auto root = Node::create("SettingsAppliers");
    root->addComponent<startcalidad>();
    root->addComponent<Soundstart>();
    root->addComponent<GroupVolumesStart>();
    Node* counter = root->createChild("fpsobject");
    auto* text = counter->addComponent<Text>();
    text->anchor = {1, 0};
    text->pivot = {1, 0};
    text->offset = {-30, 20};
    text->size = {260, 60};
    text->fontSize = 36;
    text->align = Text::Align::Right;
    counter->addComponent<FpsDisplay>()->_fpsText = text;
    counter->setActive(false);
    // fpsonof sits on the root and not on the counter, because a behaviour on an inactive node
    // couldn't switch that node on.
    root->addComponent<fpsonof>()->fpsobject = counter;
    return attach(parent, std::move(root));
}

void applySettingsInEveryScene(World& world) {
    // startcalidad is the mark of a scene with its own appliers, since both buildSettingsPanel and
    // addSettingsAppliers add one. Such a scene must have built them before this hook runs, or it
    // would get a second set.
    world.addSceneHook([](World& w) {
        // The ride and the menu bring their own; the other scenes one on a canvas of its own.
        if (w.findObjectOfType<startcalidad>()) return;
        addSettingsAppliers(*uib::canvas(w, "SettingsCanvas", 9));
    });
}

// The numbers in the wording are plain text, not counted from the game's tables, so they need
// changing by hand when maps, vehicles or poses are added.
std::vector<HouseAdCard> houseAdCards() {
    return {
        {"NINE MAPS", "Whoops, kickers, tabletops and berms: ride them all", {0.16f, 0.3f, 0.55f, 1}},
        {"RIDE ONLINE", "Join a room and ride with players from everywhere", {0.45f, 0.2f, 0.5f, 1}},
        {"EIGHTEEN VEHICLES", "Dirt bikes, a quad, a scooter, a kart and more", {0.55f, 0.3f, 0.1f, 1}},
        {"STUNT POSES", "Pull a wheelie and strike three poses of your choice", {0.15f, 0.45f, 0.3f, 1}},
    };
}

}  // namespace dl
