/*
 * Builds small widget trees in a World and reports on them, so that the drawing tests can work
 * with plain numbers and strings instead of the widget classes. Each build function installs the
 * UiSystem, makes a root with a Canvas and hangs widgets under it at fixed reference coordinates.
 * The hello setters and pressed look their widget up again by type or name, so build must have run
 * on the same World first. buildGallery also returns the rectangles it used, which the tests scale
 * to window pixels.
 */
#include "DrawProbe.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/PrizeWheel.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Text.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl::probe {

void build(World& world) {
    // H shows the help overlay; its lines come from this table.
    UiSystem::install(world).setBindings(
        {{{"Throttle", {"forward"}, {ui::Key::Up}}, {"Help", {}, {ui::Key::H}, {}, {}, 0, true}}});
    Node* root = world.createRoot("Canvas");
    root->addComponent<Canvas>();
    auto* b = root->createChild("forward")->addComponent<Button>();
    // With anchor and pivot both at (0, 0), offset is the widget's top left corner, so a test
    // finds its pixels by scaling alone.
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

void setHello(World& world, const char* text, int maxVisibleLines, bool keepLastLines) {
    Text* t = world.findObjectOfType<Text>();
    t->text = text;
    // The box stays 200 high, so the size drops from 120 to 40: four lines then need 160 plus
    // their spacing.
    t->fontSize = 40;
    t->maxVisibleLines = maxVisibleLines;
    t->keepLastLines = keepLastLines;
}

void setHelloAlpha(World& world, float alpha) { world.findObjectOfType<Text>()->color.w = alpha; }

bool pressed(World& world) { return world.find("forward")->getComponent<Button>()->pressed(); }
// Calling install again is how the world's UiSystem is reached here; helpVisible can report what a
// key did only if that is the system already in use.
void setScreen(World& world, float w, float h) { UiSystem::install(world).setScreenSize({w, h}); }
bool helpVisible(World& world) { return UiSystem::install(world).helpVisible(); }

std::vector<Placed> buildGallery(World& world) {
    UiSystem::install(world);
    Node* root = world.createRoot("Gallery");
    root->addComponent<Canvas>();
    std::vector<Placed> out;
    int i = 0;
    // Places the next widget in a grid four across, 450 apart sideways and 300 down, and records
    // its rectangle. The seventh, with i = 6, goes to column 2 of row 1, at (980, 380). The widget
    // is returned so that the caller can still resize it.
    auto put = [&](const char* name, Widget* w) {
        w->anchor = w->pivot = {0, 0};
        w->offset = {80.0f + float(i % 4) * 450, 80.0f + float(i / 4) * 300};
        w->size = {380, 160};
        out.push_back({name, w->offset.x, w->offset.y, w->size.x, w->size.y});
        ++i;
        return w;
    };
    auto* b = root->createChild("button")->addComponent<Button>();
    b->label = "GAS";
    b->icon = "up";
    put("button", b);
    auto* t = root->createChild("text")->addComponent<Text>();
    t->text = "<color=#ff8800>Players:</color> <b>3</b> and a line long enough to wrap";
    put("text", t);
    auto* tg = root->createChild("toggle")->addComponent<Toggle>();
    tg->label = "Joystick";
    tg->isOn = true;
    put("toggle", tg);
    auto* sl = root->createChild("slider")->addComponent<Slider>();
    sl->setValue(0.5f);
    put("slider", sl);
    auto* dd = root->createChild("dropdown")->addComponent<Dropdown>();
    dd->options = {"SMX", "QUAD", "KART"};
    put("dropdown", dd);
    auto* in = root->createChild("input")->addComponent<InputField>();
    in->placeholder = "Your name";
    put("input", in);
    auto* js = root->createChild("joystick")->addComponent<Joystick>();
    js->setValue({0.6f, 0});
    put("joystick", js)->size = {160, 160};
    // put recorded 380 by 160 before the widget was resized, so the record is corrected too, or a
    // test would measure the wrong area.
    out.back().w = out.back().h = 160;
    auto* lock = root->createChild("lock")->addComponent<Image>();
    lock->sprite = "lock";
    put("image icon", lock)->size = {160, 160};
    out.back().w = out.back().h = 160;
    auto* bar = root->createChild("bar")->addComponent<Image>();
    bar->color = {0.2f, 0.8f, 0.3f, 1};
    bar->fillAmount = 0.5f;
    put("image fill", bar);
    auto* face = root->createChild("trick")->addComponent<Button>();
    face->label = "A";
    // The Image goes on the button's own node, not on a child, which is what makes it this
    // button's graphic.
    face->node().addComponent<Image>()->color = {1, 0.6f, 0.1f, 1};
    put("button with graphic", face)->size = {160, 160};
    out.back().w = out.back().h = 160;
    auto* wheel = root->createChild("wheel")->addComponent<PrizeWheel>();
    // Odd and even slices differ in label and colour. Six is an even number, so the colours also
    // alternate where the last slice meets the first.
    for (int k = 0; k < 6; ++k)
        wheel->slices.push_back({k % 2 ? "WIN" : "AGAIN", k % 2 ? "ticket" : "", 1,
                                 k % 2 ? Vec4{0.9f, 0.5f, 0.1f, 1} : Vec4{0.2f, 0.4f, 0.8f, 1}});
    put("prize wheel", wheel)->size = {260, 260};
    out.back().w = out.back().h = 260;
    return out;
}

void buildPictures(World& world, const char* path, const char* missing) {
    UiSystem::install(world);
    Node* root = world.createRoot("Pictures");
    root->addComponent<Canvas>();
    float x = 90;
    for (const char* file : {path, missing}) {
        auto* img = root->createChild(file)->addComponent<Image>();
        img->anchor = img->pivot = {0, 0};
        img->offset = {x, 90};
        img->size = {540, 540};
        img->cornerRadius = 0;
        img->picture = file;
        // Moves the second square to 990. The first ends at 630, so 360 of empty canvas lies
        // between them.
        x += 900;
    }
}

}  // namespace dl::probe
