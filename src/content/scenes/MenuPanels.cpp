// The "Menu" scene's panels: the main panel and the screens its buttons open.
#include "content/scenes/MenuPanels.h"

#include <string>
#include <string_view>

#include "content/common/ControlBindings.h"
#include "content/common/GameSettings.h"
#include "content/common/UiBuild.h"
#include "content/maps/MapCatalogue.h"
#include "content/scenes/DesktopSettings.h"
#include "content/scenes/GaragePickers.h"
#include "content/scenes/MapCards.h"
#include "content/scenes/RewardPanels.h"
#include "content/scenes/Showroom.h"
#include "flow/DeviceHints.h"
#include "flow/GroupVolumes.h"
#include "flow/ModeButtons.h"
#include "flow/PauseMenu.h"
#include "flow/activeconf.h"
#include "flow/activemenu.h"
#include "flow/activeshop.h"
#include "flow/closemenu.h"
#include "flow/diaposcinco.h"
#include "flow/diaposdos.h"
#include "flow/diapostres.h"
#include "flow/mapsvisual.h"
#include "flow/menu.h"
#include "flow/modojuego.h"
#include "flow/nuevaventana.h"
#include "flow/ppeul.h"
#include "flow/rrl.h"
#include "flow/sliderdiapos.h"
#include "flow/storelink.h"
#include "flow/termspp.h"
#include "flow/texsho.h"
#include "garage/optbik.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Text.h"
#include "profile/ProfileKeys.h"
#include "profile/VehicleKinds.h"
#include "rewards/OfferNews.h"
#include "rewards/ShopOffers.h"
#include "rider/cameramenumov.h"
#include "vehicle/setuptrucos.h"
#include "vehicle/trickmov.h"

namespace dl {

namespace {

const Vec4 kOrange{0.95f, 0.55f, 0.1f, 0.92f};
const Vec4 kPanel{0.06f, 0.07f, 0.09f, 0.86f};
const Vec4 kSoft{0.85f, 0.88f, 0.92f, 1};

// A button that calls `op` on the behaviour when clicked (tapped, or Enter/A on its ring).
template <class B>
Button* opButton(Node& parent, const std::string& name, const std::string& label, const uib::Place& p, B* owner,
                 void (B::*op)(), float fontSize = 44) {
    Button* b = uib::button(parent, name, label, p);
    b->fontSize = fontSize;
    b->onClick.add(uib::call(owner, op));
    return b;
}

// A full-screen panel of the menu, hidden until its button opens it, with a back button.
Node* screen(Node& parent, const std::string& name, Node& mainPanel, const std::string& backName,
             Vec4 color = {0.04f, 0.05f, 0.07f, 0.9f}) {
    // The size is the 1920 by 1080 reference; fillParent, set next, makes the panel follow its
    // parent instead.
    Node* n = &uib::panel(parent, name, {{0, 0}, {0, 0}, {0, 0}, {1920, 1080}}, color)->node();
    n->getComponent<Image>()->fillParent = true;
    n->setActive(false);
    // The way back needs both nodes: the main panel to return to and this screen to leave. Both
    // are set before the button that uses them is made.
    auto* back = n->addComponent<closemenu>();
    back->men = &mainPanel;
    back->bik = n;
    opButton(*n, backName, "BACK", {{1, 0}, {1, 0}, {-40, 30}, {260, 100}}, back, &closemenu::clos, 40)->icon = "menu";
    return n;
}

// Text slides in a card: one shown at a time by the slideshow given their fields.
template <class Show, class Texts, std::size_t N>
Show* slideCard(Node& parent, const std::string& name, const uib::Place& p, Ref<Node> Show::*const (&fields)[N],
                const Texts& texts) {
    Image* card = uib::panel(parent, name, p, kPanel);
    card->cornerRadius = 24;
    auto* show = card->node().addComponent<Show>();
    // N comes from the field array alone and texts is indexed unchecked, so it must hold at least
    // N entries. The slide at index i goes with field i, an order that callers rely on when they
    // reach the texts through the fields afterwards.
    for (std::size_t i = 0; i < N; ++i) {
        Text* t = uib::label(card->node(), name + " " + std::to_string(i + 1), texts[i],
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {p.size.x - 40, p.size.y - 30}}, 36);
        t->color = kSoft;
        // Starts with the first slide alone, since the texts share one centred place and would
        // otherwise be drawn over each other.
        t->node().setActive(i == 0);
        show->*fields[i] = &t->node();
    }
    return show;
}

// Places a panel a builder laid out by its top-left corner.
void moveTo(Node& panel, Vec2 topLeft) {
    // Changes the offset alone. The result is a top-left position just for a panel whose anchor
    // and pivot are already at the top left; a node without a widget is left as it is.
    if (auto* w = panel.getComponent<Widget>()) w->offset = topLeft;
}

// The rows under Play: the garage and the maps, then the settings and the shop.
const uib::Place kGarageRow{{0, 0}, {0, 0}, {60, 630}, {300, 120}}, kMapsRow{{0, 0}, {0, 0}, {380, 630}, {300, 120}};
// The two columns span x 60 to 680, the same 620 as Play and Quit. This row ends at 780 + 120 =
// 900, which leaves 30 above Quit at 930.
const uib::Place kSettingsRow{{0, 0}, {0, 0}, {60, 780}, {300, 120}}, kShopRow{{0, 0}, {0, 0}, {380, 780}, {300, 120}};

// Each tab is a button (pressed by name) over its background, which the camera colours.
void addGarageTabs(Node& bike, cameramenumov* camMove) {
    // Member pointers let one loop wire both tabs: op is what a press calls on the camera, while
    // image and caption are the camera's fields that receive this tab's widgets.
    struct Tab {
        const char* button;
        const char* name;
        const char* text;
        const char* label;
        float x;
        void (cameramenumov::*op)();
        Image* cameramenumov::*image;
        Text* cameramenumov::*caption;
    };
    const Tab tabs[] = {{"vehicletab", "bikbutt", "VEHICLE", "bitx", 40, &cameramenumov::Bike, &cameramenumov::bikbutt,
                         &cameramenumov::bitx},
                        {"ridertab", "ributt", "RIDER", "ritx", 350, &cameramenumov::Rider, &cameramenumov::ributt,
                         &cameramenumov::ritx}};
    for (const Tab& t : tabs) {
        Button* b = uib::button(bike, t.button, "", {{0, 0}, {0, 0}, {t.x, 30}, {300, 96}});
        // The button itself is clear because the background is a child that fills it. That child
        // is the image handed to the camera, so colouring the tab does not disturb the button's
        // own colours.
        b->normalColor = {0, 0, 0, 0};
        b->pressedColor = {1, 1, 1, 0.15f};
        b->onClick.add(uib::call(camMove, t.op));
        Image* bg = uib::panel(b->node(), t.name, {{0, 0}, {0, 0}, {0, 0}, {300, 96}}, kPanel);
        bg->fillParent = true;
        camMove->*t.image = bg;
        camMove->*t.caption = uib::label(bg->node(), t.label, t.text, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 80}},
                                         40);
    }
}

// The trick set-up panel, opened from the rider tab.
void addTrickSetup(Node& bike, Node& riderMenu, cameramenumov* camMove) {
    // Starts at x 700 to stay clear of the picker column, which runs from 40 to 660. The panel
    // hangs under the garage screen and not under the rider menu, so hiding that menu does not by
    // itself hide the panel; the camera gets it as menusetup.
    Image* setupPanel = uib::panel(bike, "menusetup", {{0, 0}, {0, 0}, {700, 140}, {620, 560}}, kPanel);
    setupPanel->cornerRadius = 24;
    Node* setup = &setupPanel->node();
    camMove->menusetup = setup;
    uib::label(*setup, "setup caption", "TRICKS", {{0.5f, 0}, {0.5f, 0}, {0, 16}, {580, 60}}, 44)->color = {1, 0.62f,
                                                                                                            0.15f, 1};
    auto* tricks = setup->addComponent<setuptrucos>();
    const struct {
        const char* name;
        const char* caption;
        Dropdown* setuptrucos::*field;
        void (setuptrucos::*store)();
    } trickRows[] = {{"dropdownT1", "A", &setuptrucos::dropdownT1, &setuptrucos::SetT1},
                     {"dropdownT2", "B", &setuptrucos::dropdownT2, &setuptrucos::SetT2},
                     {"dropdownT3", "C", &setuptrucos::dropdownT3, &setuptrucos::SetT3}};
    float ty = 100;
    for (const auto& r : trickRows) {
        uib::label(*setup, std::string(r.name) + " caption", r.caption, {{0, 0}, {0, 0}, {30, ty}, {80, 90}}, 48);
        auto* d = setup->createChild(r.name)->addComponent<Dropdown>();
        uib::place(*d, {{0, 0}, {0, 0}, {120, ty + 8}, {460, 76}});
        // The options follow the order of poseNames, so a dropdown's index is a pose's index
        // there. Reordering that table changes which pose an index means.
        for (std::string_view pose : trickmov::poseNames) d->options.emplace_back(pose);
        tricks->*r.field = d;
        // The handler drops the new index and just calls the row's store method, so the field
        // assigned above is what ties that method to its dropdown.
        d->onValueChanged.add([store = uib::call(tricks, r.store)](int) { store(); });
        ty += 130;
    }
    // Covers rows B and C but not A. The rows start at 100, 230 and 360, so A's dropdown ends at
    // 184 and C's at 444, while the cover runs from 220 to 470. It is built after the rows so that
    // it lies on top of them; a change to the row step has to be matched here.
    Image* lockimg = uib::panel(*setup, "lockimg", {{0, 0}, {0, 0}, {110, 220}, {480, 250}},
                                {0.02f, 0.02f, 0.03f, 0.78f});
    lockimg->sprite = "lock";
    uib::label(lockimg->node(), "lock caption", "B and C: unlock in the shop",
               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 80}}, 32);
    setup->setActive(false);
    Button* setupButton = uib::button(riderMenu, "setup", "TRICKS", {{1, 1}, {1, 1}, {-30, -20}, {240, 90}});
    setupButton->fontSize = 36;
    // The same button opens and closes the panel, going by the panel's own active flag, so it
    // stays right if something else has hidden the panel in between.
    Ref<Node> setupRef = setup;
    setupButton->onClick.add([setupRef] {
        if (setupRef) setupRef->setActive(!setupRef->activeSelf());
    });
}

}  // namespace

// Has to run before the screen builders, which take the panel it returns. The function behind
// openMaps may still be empty here: Play's handler keeps the shared handle and looks inside at the
// press, so it finds what buildMapsScreen puts there later.
Node* buildMainPanel(Node& canvas, World& world, const OpenMaps& openMaps) {
    Node* menn = canvas.createChild("menn");
    menn->addComponent<Image>()->fillParent = true;
    menn->getComponent<Image>()->color = {0.04f, 0.05f, 0.07f, 0.55f};
    menn->getComponent<Image>()->cornerRadius = 0;
    uib::label(*menn, "Title", "<b>DIRTLINE</b>", {{0, 0}, {0, 0}, {60, 40}, {900, 160}}, 130, Text::Align::Left)
        ->color = {1, 0.62f, 0.15f, 1};
    uib::label(*menn, "Subtitle", "motorbike stunts", {{0, 0}, {0, 0}, {66, 185}, {900, 60}}, 42, Text::Align::Left)
        ->color = kSoft;

    // The two mode buttons act on modojuego, while ModeButtons holds references to the buttons
    // themselves. Play does not ask either of them; it reads the mode from the profile.
    auto* mode = menn->addComponent<modojuego>();
    auto* shown = menn->addComponent<ModeButtons>();
    shown->offline = opButton(*menn, "Offline", "OFFLINE", {{0, 0}, {0, 0}, {60, 300}, {300, 100}}, mode,
                              &modojuego::Offline);
    shown->online = opButton(*menn, "Online", "ONLINE", {{0, 0}, {0, 0}, {380, 300}, {300, 100}}, mode,
                             &modojuego::Online);

    auto* m = menn->addComponent<menu>();
    Ref<menu> mref = m;
    Button* play = uib::button(*menn, "Play", "PLAY", {{0, 0}, {0, 0}, {60, 430}, {620, 170}}, "play");
    play->fontSize = 70;
    play->normalColor = kOrange;
    play->pressedColor = {1, 0.75f, 0.3f, 1};
    // With no map chosen yet (a fresh profile) Play opens the map cards instead of riding into
    // empty space; the ride itself still builds nothing for a number that names no map.
    play->onClick.add([mref, &world, openMaps] {
        if (!mref) return;
        // Both keys are read at the press, so a map or mode chosen after the menu was built
        // counts. The missing map is tested first, so online play without a map leads to the cards
        // too. If no opener has been set, control falls through to the mode test, where 1 goes
        // online and any other value takes Play.
        if (!findMap(profile::keys::mapacode.get(world.profile())) && *openMaps) (*openMaps)();
        else if (profile::keys::modo.get(world.profile()) == 1) mref->GoOnline();
        else mref->Play();
    });

    Button* quit = uib::button(*menn, "Quit", "QUIT", {{0, 0}, {0, 0}, {60, 930}, {620, 100}});
    quit->fontSize = 40;
    auto* pause = canvas.addComponent<PauseMenu>();  // carries QuitGame; no panel to show here
    Ref<PauseMenu> pref = pause;
    quit->onClick.add([pref] {
        if (pref) pref->QuitGame();
    });

    // Random rooms: locked until bought.
    auto* lock = menn->addComponent<rrl>();
    Button* random = opButton(*menn, "RandomRoom", "RANDOM ROOM", {{1, 0}, {1, 0}, {-60, 60}, {460, 100}}, m,
                              &menu::GoOnline, 36);
    // Shares the exact place of the open button, so one of the two must be hidden at a time. It is
    // given no click handler here.
    Button* locked = uib::button(*menn, "RandomRoomLocked", "RANDOM ROOM  (locked)",
                                 {{1, 0}, {1, 0}, {-60, 60}, {460, 100}});
    locked->fontSize = 32;
    locked->labelColor = {0.6f, 0.62f, 0.66f, 1};
    lock->butn = &random->node();
    lock->butl = &locked->node();
    // The locked twin is the one showing until rrl, which holds both nodes, switches them.
    random->node().setActive(false);

    return menn;
}

void addTipsAndLinks(Node& mainPanel, const GameSettings& settings) {
    Node* menn = &mainPanel;
    static constexpr Ref<Node> diaposcinco::*tipFields[] = {&diaposcinco::m1, &diaposcinco::m2, &diaposcinco::m3,
                                                            &diaposcinco::m4, &diaposcinco::m5};
    static constexpr const char* tips[] = {
        "Hold WHEELIE and blip it as the nose sinks", "Tricks strike during a wheelie: set them up in the garage",
        "Spin the prize wheel for tickets", "Tickets unlock vehicles, maps and tricks",
        "Online, riders meet on the map they chose"};
    slideCard(*menn, "Tips", {{1, 0}, {1, 0}, {-60, 190}, {760, 120}}, tipFields, tips);

    // The legal links (shown on iOS only) and the companion title's store page.
    auto* legal = menn->addComponent<ppeul>();
    // The addresses come from the settings, so this panel holds none of its own. They are copied
    // in before the buttons that need them are made.
    legal->privacyPolicy = settings.links.privacyPolicy;
    legal->endUserTerms = settings.links.endUserTerms;
    Button* pp = opButton(*menn, "pp", "PRIVACY", {{1, 1}, {1, 1}, {-340, -40}, {260, 90}}, legal, &ppeul::pp, 30);
    Button* eula = opButton(*menn, "eula", "TERMS", {{1, 1}, {1, 1}, {-60, -40}, {260, 90}}, legal, &ppeul::eula, 30);
    // Takes the two buttons' nodes, not the link behaviour, so that showing or hiding them stays
    // apart from opening the pages.
    auto* terms = menn->addComponent<termspp>();
    terms->pp = &pp->node();
    terms->eula = &eula->node();
    auto* store = menn->addComponent<storelink>();
    store->iosPage = settings.links.storeIos;
    store->otherPage = settings.links.storeOther;
    // The bottom row is measured from the right edge in steps of 280, a 260 wide button and a gap
    // of 20: -60, -340, then -620 here.
    opButton(*menn, "store", "MORE GAMES", {{1, 1}, {1, 1}, {-620, -40}, {260, 90}}, store, &storelink::Open, 30);
}

void buildGarageScreen(Node& canvas, Node& mainPanel, cameramenumov& camera, Node& models) {
    Node* menn = &mainPanel;
    cameramenumov* camMove = &camera;
    // A fully clear backdrop in place of the default dark one, so that the showroom stays visible
    // behind the pickers.
    Node* bike = screen(canvas, "bike", *menn, "closegarage", {0, 0, 0, 0});
    auto* open = menn->addComponent<activemenu>();
    open->bike = bike;
    open->menu = menn;
    opButton(*menn, "garage", "GARAGE", kGarageRow, open, &activemenu::activ);
    camMove->menu = bike->getComponent<Image>();
    // Passing the camera makes the builder give it the vehicle and rider menus and lets the
    // free-colour sliders follow its view. The tabs and the trick panel below build on the same
    // camera, and the trick panel also needs the rider menu returned here.
    GaragePickers pickers = buildGaragePickers(*bike, camMove);
    auto* panels = bike->addComponent<optbik>();
    wireOptionsSwitch(*panels, pickers);
    // A turn slider under the showroom: the whole vehicle can be seen, not just its camera side.
    auto* turn = bike->createChild("turnslider")->addComponent<Slider>();
    uib::place(*turn, {{1, 1}, {1, 1}, {-360, -16}, {600, 60}});
    turn->minValue = -180;
    turn->maxValue = 180;
    Ref<Node> shown = &models;
    turn->onValueChanged.add([shown](float v) {
        // Sets the whole rotation instead of adding to it, so dragging back and forth does not
        // drift. At 0 the vehicle stands at kShowroomHeading, at 90 a quarter turn from it, and
        // both ends of the slider show the same side. The reference is checked because the models
        // are not part of this screen.
        if (shown) shown->transform().setLocalRotation(quatFromEuler(0, kShowroomHeading + v, 0));
    });
    addGarageTabs(*bike, camMove);
    addTrickSetup(*bike, *pickers.menurider, camMove);
}

void buildSettingsScreen(Node& canvas, Node& mainPanel) {
    Node* menn = &mainPanel;
    Node* conf = screen(canvas, "conf", *menn, "closeconf");
    moveTo(*buildSettingsPanel(*conf), {110, 130});
    static constexpr Ref<Node> diaposdos::*hintFields[] = {&diaposdos::m1, &diaposdos::m2, &diaposdos::m3,
                                                           &diaposdos::m4, &diaposdos::m5, &diaposdos::m6};
    // Naming the keys, or a pad's buttons once one is connected.
    const std::vector<std::string> hints = deviceHintTexts(gameBindings(), false);
    // Six hint fields mean that deviceHintTexts has to return at least six lines, as slideCard
    // does not check the length.
    diaposdos* card = slideCard(*conf, "Hints", {{0.5f, 0}, {0.5f, 0}, {0, 20}, {900, 96}}, hintFields, hints);
    auto* device = card->node().addComponent<DeviceHints>();
    // Lines are added in field order, so line i belongs to text i of the list. DeviceHints gets
    // the function itself and not the strings, so it can ask again for the other device's wording.
    for (const auto field : hintFields) device->lines.emplace_back((card->*field)->getComponent<Text>());
    device->texts = deviceHintTexts;
    // The menu's sounds at the stored group volumes from the start; the sliders wait on their page.
    canvas.addComponent<GroupVolumesStart>();
    // The opener sits on the main panel, beside its button, and knows both the screen to show and
    // the panel to leave.
    auto* openConf = menn->addComponent<activeconf>();
    openConf->conf = conf;
    openConf->menn = menn;
    opButton(*menn, "settings", "SETTINGS", kSettingsRow, openConf, &activeconf::activ);
}

Node* buildShopScreen(Node& canvas, Node& mainPanel) {
    Node* menn = &mainPanel;
    Node* shopp = screen(canvas, "shopp", *menn, "closeshop");
    Node* shopPanel = buildShopPanel(*shopp);
    moveTo(*shopPanel, {100, 130});
    // The shop's own title is the one its title behaviour keeps.
    if (Node* title = shopPanel->findChild("Title")) {
        // Renamed after the lookup, so a later search for "Title" under the shop panel no longer
        // finds it. A panel without that child gets no texsho at all.
        title->setName("titulosh");
        title->getComponent<Text>()->bold = true;
        shopp->addComponent<texsho>()->titulosh = title->getComponent<Text>();
    }
    // The prize wheel opens as a window over the shop, covering it.
    Node* wheel = buildWheelPanel(*shopp);
    // The same corner as the shop panel, and built after it, so that the wheel lies over the shop.
    moveTo(*wheel, {100, 130});
    // The window behaviour sits on the shop screen and not on the wheel, because the wheel starts
    // inactive and the button that opens it is outside it.
    auto* wheelWindow = shopp->addComponent<nuevaventana>();
    wheelWindow->ventana = wheel;
    opButton(*shopp, "spin", "SPIN THE WHEEL", {{1, 0}, {1, 0}, {-60, 300}, {560, 140}}, wheelWindow,
             &nuevaventana::OpenW, 44)
        ->normalColor = kOrange;
    opButton(*wheel, "closewheel", "CLOSE", {{1, 0}, {1, 0}, {-30, 30}, {220, 90}}, wheelWindow, &nuevaventana::CloseW,
             36);
    wheel->setActive(false);
    // The order of these fields, of newKinds and of lines must agree, since the three are matched
    // by index alone.
    static constexpr Ref<Node> sliderdiapos::*newFields[] = {&sliderdiapos::dax, &sliderdiapos::sur,
                                                             &sliderdiapos::smm};
    // Each kind of the first offer, called new only once it is bought.
    const ShopOffer& offer = shopOffers[0];
    const std::string_view newKinds[] = {kinds::dax, kinds::eBike, kinds::supermoto};
    std::vector<OfferNews::Line> lines;
    for (std::string_view kind : newKinds)
        lines.push_back({nullptr, "NEW: the " + std::string(kind),
                         "UNLOCK the " + std::string(kind) + ": " + std::to_string(offer.price) + " TICKETS"});
    std::vector<std::string> shown;
    // The slides begin with the locked wording; OfferNews has both wordings and the flag to choose
    // between them.
    for (const auto& l : lines) shown.push_back(l.locked);
    sliderdiapos* card = slideCard(*shopp, "NewKinds", {{1, 0}, {1, 0}, {-60, 480}, {560, 130}}, newFields, shown);
    auto* news = card->node().addComponent<OfferNews>(offer.flag);
    // The Text widgets exist only once slideCard has run, so the lines were made with null
    // pointers and are completed here. This has to come before the move below, which gives the
    // lines away.
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].text = (card->*newFields[i])->getComponent<Text>();
    news->lines = std::move(lines);
    auto* openShop = menn->addComponent<activeshop>();
    openShop->shopp = shopp;
    openShop->menn = menn;
    opButton(*menn, "shop", "SHOP", kShopRow, openShop, &activeshop::activsh);
    // Returned so that buildMapsScreen can find the unlock buttons in it, which means that the
    // shop has to be built before the maps.
    return shopPanel;
}

void buildMapsScreen(Node& canvas, Node& mainPanel, Node& shopPanel, const OpenMaps& openMaps) {
    Node* menn = &mainPanel;
    Node* maps = screen(canvas, "estemenu", *menn, "closemaps");
    uib::label(*maps, "MapsTitle", "<b>MAPS</b>", {{0.5f, 0}, {0.5f, 0}, {0, 20}, {800, 110}}, 84)->color = {1, 0.62f,
                                                                                                             0.15f, 1};
    // The width is that of a full row of five cards. Two rows take 2 * 270 + 40 = 580 of the 640
    // height; a third would run from y 770 to 1040 on the screen, across the prompt that starts at
    // 920.
    Image* content = uib::panel(*maps, "Content", {{0.5f, 0}, {0.5f, 0}, {0, 150}, {1700, 640}}, {0, 0, 0, 0});
    keepMapCardsInRows(content->node());
    static constexpr Ref<Node> diapostres::*moreFields[] = {&diapostres::d1, &diapostres::d2, &diapostres::d3,
                                                            &diapostres::d4};
    static constexpr const char* more[] = {"More maps: buy them with tickets", "A fourth map for 1 unlock",
                                           "Five more for the second", "Spin the wheel for tickets"};
    diapostres* prompt = slideCard(*maps, "moremaps", {{0.5f, 1}, {0.5f, 1}, {0, -40}, {900, 120}}, moreFields, more);
    auto* list = maps->addComponent<mapsvisual>();
    list->estemenu = maps;
    list->moremaps = &prompt->node();
    setMapCards(*list);
    // A map unlock bought in the shop lists its cards at once should the panel be showing.
    Ref<mapsvisual> listRef = list;
    // Found by node name among the shop panel's children. A name that is not there is skipped
    // silently, so renaming one of these buttons in the shop loses the refresh.
    for (const char* unlock : {"matick", "bttick6"})
        if (Node* offer = shopPanel.findChild(unlock))
            offer->getComponent<Button>()->onClick.add([listRef] {
                // Runs on the press itself, whether or not anything was bought.
                if (listRef) listRef->Amai();
            });
    Button* mapsButton = uib::button(*menn, "maps", "MAPS", kMapsRow);
    mapsButton->fontSize = 44;
    // References and not plain pointers, since the function is kept in the shared slot and could
    // be called after the panels are gone; it then does nothing.
    Ref<Node> mapsRef = maps, mainRef = menn;
    *openMaps = [mapsRef, mainRef] {
        if (!mapsRef || !mainRef) return;
        mainRef->setActive(false);
        mapsRef->setActive(true);
    };
    // Goes through the slot, as Play does, so both open the maps in the same way and a replaced
    // opener would reach both.
    mapsButton->onClick.add([openMaps] { (*openMaps)(); });
}

}  // namespace dl
