/*
 * Builds the canvas of touch controls under a vehicle's root and connects it to the vehicle's
 * MotoController. Driving buttons carry a MobileButtonHandler that the controller holds a pointer
 * to, while the trick buttons call the controller's methods on press and release. Widgets that
 * other code needs later are left in VehicleParts. The layout is given for landscape first, and a
 * table of upright placements is applied once the nodes exist.
 */
#include "content/vehicle/VehicleControls.h"

#include "content/common/UiBuild.h"
#include "content/common/Widgets.h"
#include "content/vehicle/VehicleTemplates.h"
#include "platform/engine/Node.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Joystick.h"
#include "platform/ui/widgets/Text.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MobileController.h"
#include "vehicle/MotoController.h"
#include "vehicle/Velocimetro.h"
#include "vehicle/bolcont.h"
#include "vehicle/giro.h"
#include "vehicle/logicajoy.h"

namespace dl {

namespace {

using widgets::button;

Button* pressButton(Node& canvas, const std::string& name, const std::string& label, Vec2 offset, Vec2 size) {
    return button(canvas, name, label, {1, 1}, offset, size);
}

// The handler sits on the button's own node, which lets buildControls get from one to the other
// through node(). The direction is the sign the handler carries: -1 for left and brake, 1 for
// right, gas and up.
MobileButtonHandler* driveButton(Node& canvas, const std::string& name, const std::string& label, Vec2 anchor,
                                 Vec2 offset, Vec2 size, int direction) {
    auto* h = button(canvas, name, label, anchor, offset, size)->node().addComponent<MobileButtonHandler>();
    h->direction = direction;
    return h;
}

// Anchor and pivot are both top centre, so an offset of {-150, 30} puts the label's top middle 150
// left of the centre line and 30 down.
Text* label(Node& canvas, const std::string& name, const std::string& text, Vec2 offset, float fontSize) {
    Node* n = canvas.createChild(name);
    auto* l = n->addComponent<Text>();
    l->anchor = {0.5f, 0};
    l->pivot = {0.5f, 0};
    l->offset = offset;
    l->size = {260, 90};
    l->fontSize = fontSize;
    l->text = text;
    l->bold = true;
    return l;
}

// Upright, the steering sits bottom left and throttle and brake bottom right as in landscape, the
// trick buttons a row above them; all within the lower half.
constexpr Vec2 kBottomLeft{0, 1}, kBottomRight{1, 1};
// The names are those given to the nodes in buildControls; renaming a control there means renaming
// its row here.
const uib::Upright kUprightControls[] = {
    {"left", {kBottomLeft, kBottomLeft, {40, -80}, {220, 220}}},
    {"right", {kBottomLeft, kBottomLeft, {280, -80}, {220, 220}}},
    {"Joystick", {kBottomLeft, kBottomLeft, {60, -60}, {380, 380}}},
    {"go", {kBottomLeft, kBottomLeft, {40, -480}, {190, 180}}},
    {"st", {kBottomLeft, kBottomLeft, {250, -480}, {190, 180}}},
    {"forward", {kBottomRight, kBottomRight, {-40, -80}, {230, 280}}},
    {"backward", {kBottomRight, kBottomRight, {-290, -80}, {220, 220}}},
    {"up", {kBottomRight, kBottomRight, {-40, -400}, {230, 130}}},
    {"uop", {kBottomRight, kBottomRight, {-290, -340}, {220, 160}}},
    // Gear and speed top centre as in landscape, drawn in from the settings button beside them.
    {"GearText", {{0.5f, 0}, {0.5f, 0}, {-30, 30}, {180, 90}}},
    {"SpeedText", {{0.5f, 0}, {0.5f, 0}, {130, 30}, {180, 90}}},
};

}  // namespace

// parts.body has to be set before this call, because the speed readout copies that pointer below.
void buildControls(Node& root, MotoController& mc, VehicleParts& parts) {
    Node* canvasNode = root.createChild("Controls");
    canvasNode->addComponent<Canvas>();
    canvasNode->addComponent<MobileController>();
    parts.controls = canvasNode;

    // With equal sizes and the same anchor, the arrows stand 320 - 60 = 260 apart; less their
    // width of 220, that leaves a gap of 40 between the thumbs' targets.
    mc.left = driveButton(*canvasNode, "left", "<", {0, 1}, {60, -60}, {220, 220}, -1);
    mc.right = driveButton(*canvasNode, "right", ">", {0, 1}, {320, -60}, {220, 220}, 1);
    mc.forward = driveButton(*canvasNode, "forward", "GAS", {1, 1}, {-60, -60}, {230, 280}, 1);
    mc.backward = driveButton(*canvasNode, "backward", "BRAKE", {1, 1}, {-330, -60}, {220, 220}, -1);
    mc.up = driveButton(*canvasNode, "up", "UP", {1, 1}, {-60, -380}, {230, 130}, 1);
    parts.throttleButton = mc.forward->node().getComponent<Button>();
    parts.brakeButton = mc.backward->node().getComponent<Button>();
    // Arrows read at a glance under a thumb; throttle and brake keep a hue of their own.
    for (auto [h, icon] : {std::pair{mc.left, "left"}, std::pair{mc.right, "right"}}) {
        auto* b = h->node().getComponent<Button>();
        b->label.clear();
        b->icon = icon;
    }
    parts.throttleButton->normalColor = {0.1f, 0.3f, 0.12f, 0.6f};
    parts.brakeButton->normalColor = {0.35f, 0.08f, 0.08f, 0.6f};

    // The joystick shares the bottom left corner with the arrows: it covers 80 to 460 across, over
    // the ground they take. The giro below is given both.
    Node* joyNode = canvasNode->createChild("Joystick");
    auto* joy = joyNode->addComponent<Joystick>();
    joy->anchor = {0, 1};
    joy->pivot = {0, 1};
    joy->offset = {80, -60};
    joy->size = {380, 380};
    mc.joi = joyNode->addComponent<logicajoy>();
    mc.joi->joystickbase = joy;

    // These come after the arrows and the joystick because giro is handed their nodes, and bolcont
    // comes before giro for the same reason.
    mc.bolco = canvasNode->addComponent<bolcont>();
    auto* g = canvasNode->addComponent<giro>();
    g->iz = &mc.left->node();
    g->de = &mc.right->node();
    g->jo = joyNode;
    g->bolco = mc.bolco;

    // The callbacks keep this pointer for as long as the buttons exist, so the controller must
    // live at least as long as they do.
    MotoController* m = &mc;
    Button* go = pressButton(*canvasNode, "go", "LIFT", {-600, -60}, {180, 180});
    go->onPress.add([m] { m->ygoo(); });
    go->onRelease.add([m] { m->ngoo(); });
    Button* st = pressButton(*canvasNode, "st", "STUNT", {-600, -270}, {180, 180});
    st->onPress.add([m] { m->ysto(); });
    st->onRelease.add([m] { m->nsto(); });
    Button* uop = pressButton(*canvasNode, "uop", "WHEELIE", {-330, -310}, {220, 160});
    uop->onPress.add([m] { m->yupp(); });
    uop->onRelease.add([m] { m->nupp(); });

    mc.geartxt = label(*canvasNode, "GearText", "(0)", {-150, 30}, 56);
    parts.gearLabel = mc.geartxt;
    parts.speedLabel = label(*canvasNode, "SpeedText", "0", {150, 30}, 56);
    auto* v = parts.speedLabel->node().addComponent<Velocimetro>();
    v->Speedvelociti = parts.speedLabel;
    v->Personaje = parts.body;
    // This runs last, when the nodes named in the table have been created under the canvas.
    uib::layOutUpright(*canvasNode, kUprightControls);
}

}  // namespace dl
