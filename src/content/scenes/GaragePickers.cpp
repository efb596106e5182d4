#include "content/scenes/GaragePickers.h"

#include <string>

#include "content/common/UiBuild.h"
#include "content/vehicle/VehicleCatalogue.h"
#include "garage/LogicaColors.h"
#include "garage/LogicaRuedas.h"
#include "garage/PickerCaptions.h"
#include "garage/bikeslogonline.h"
#include "garage/kartcollog.h"
#include "garage/kartmotorlog.h"
#include "garage/loggloves.h"
#include "garage/logicacolorscut.h"
#include "garage/logicstplas.h"
#include "garage/logiglass.h"
#include "garage/logihelmetdrop.h"
#include "garage/namecolor.h"
#include "garage/pblogiccolor.h"
#include "garage/quadlogcol.h"
#include "garage/rgbhelm.h"
#include "garage/rgbimag.h"
#include "garage/rgbslider.h"
#include "garage/sportlog.h"
#include "garage/stuntcolog.h"
#include "platform/engine/Node.h"
#include "rider/cameramenumov.h"

namespace dl {

namespace {

constexpr float kColumnWidth = 620;
constexpr float kRowHeight = 150;  // a caption above a dropdown
constexpr float kSliderRow = 100;

// A column of rows from the top of `parent`, in reference pixels.
struct Column {
    Node& node;
    float y = 0;

    Node* group(const std::string& name, float height) {
        Image* g = uib::panel(node, name, {{0, 0}, {0, 0}, {0, y}, {kColumnWidth, height}}, {0, 0, 0, 0});
        y += height;
        return &g->node();
    }
};

Image* columnPanel(Node& parent, const std::string& name, float top, float height) {
    Image* p = uib::panel(parent, name, {{0, 0}, {0, 0}, {40, top}, {kColumnWidth, height}},
                          {0.06f, 0.07f, 0.09f, 0.82f});
    p->cornerRadius = 24;
    return p;
}

// A caption and, below it, a dropdown named after its picker's field.
Dropdown* dropdownRow(Column& col, const std::string& field, const std::string& caption) {
    Node* row = col.group(field + " row", kRowHeight);
    uib::label(*row, field + " caption", caption, {{0, 0}, {0, 0}, {30, 10}, {kColumnWidth - 60, 50}}, 34,
               Text::Align::Left)
        ->color = {0.85f, 0.88f, 0.92f, 1};
    auto* d = row->createChild(field)->addComponent<Dropdown>();
    uib::place(*d, {{0, 0}, {0, 0}, {30, 62}, {kColumnWidth - 60, 76}});
    return d;
}

// A dropdown row with its picker on the dropdown's node, referencing it through `slot`; the
// options are `list`'s, or none where the picker builds its own.
template <class Picker, std::size_t N = 0>
void pickerRow(Column& col, Ref<Dropdown> Picker::*slot, const std::string& field, const std::string& caption,
               const std::array<captions::Caption, N>& list = {}) {
    Dropdown* d = dropdownRow(col, field, caption);
    d->options.assign(list.begin(), list.end());
    d->node().addComponent<Picker>()->*slot = d;
}

// Three labelled sliders, red, green and blue, named rslider, gslider, bslider.
template <class Picker>
Picker* sliderPanel(Column& col, const std::string& name) {
    Node* panel = col.group(name, 3 * kSliderRow + 20);
    auto* picker = panel->addComponent<Picker>();
    const struct {
        const char* field;
        const char* caption;
        Ref<Slider> Picker::*slot;
    } channels[] = {
        {"rslider", "R", &Picker::rslider}, {"gslider", "G", &Picker::gslider}, {"bslider", "B", &Picker::bslider}};
    float y = 10;
    for (const auto& c : channels) {
        uib::label(*panel, std::string(c.field) + " caption", c.caption, {{0, 0}, {0, 0}, {30, y + 20}, {60, 60}}, 36,
                   Text::Align::Left);
        Node* n = panel->createChild(c.field);
        auto* s = n->addComponent<Slider>();
        uib::place(*s, {{0, 0}, {0, 0}, {100, y + 15}, {kColumnWidth - 140, 70}});
        picker->*c.slot = s;
        y += kSliderRow;
    }
    return picker;
}

}  // namespace

GaragePickers buildGaragePickers(Node& parent, cameramenumov* camera) {
    GaragePickers out;
    // Built detached, so every picker has its widget before it wakes.
    auto owned = Node::create("garage pickers");
    Node& root = *owned;

    // The vehicle menu: the kind, then the options panel of each kind that has one. The panels
    // share one place; the options switch shows one at a time.
    Image* bikeMenu = columnPanel(root, "menubike", 140, 800);
    out.menubike = &bikeMenu->node();
    Column bike{*out.menubike, 10};
    pickerRow(bike, &bikeslogonline::dropdownbie, "dropdownbie", "VEHICLE");
    auto* kind = out.menubike->findDescendant("dropdownbie")->getComponent<bikeslogonline>();
    const KindPickerLists lists = kindPickerLists();
    kind->main_DropOptions = lists.always;
    kind->mdv_DropOptions = lists.newmods;
    kind->mxe_DropOptions = lists.newmods2;
    kind->kart_DropOptions = lists.kart;

    const float panelsTop = bike.y;
    const auto optionsPanel = [&](const char* name) {
        bike.y = panelsTop;
        return Column{*bike.group(name, 800 - panelsTop), 0};
    };

    {
        Column c = optionsPanel("options");
        out.options = &c.node;
        pickerRow(c, &LogicaColors::dropdownco, "dropdownco", "PAINT", captions::paint);
        pickerRow(c, &LogicaRuedas::dropdownti, "dropdownti", "TYRES", captions::tyres);
        sliderPanel<rgbslider>(c, "rgbim");
    }
    {
        Column c = optionsPanel("stuntopt");
        out.stuntopt = &c.node;
        pickerRow(c, &stuntcolog::dropstc, "dropstc", "FRAME", captions::stuntFrame);
        pickerRow(c, &logicstplas::dropstcpl, "dropstcpl", "PLASTICS", captions::stuntPlastics);
    }
    {
        Column c = optionsPanel("kartopt");
        out.kartopt = &c.node;
        pickerRow(c, &kartcollog::dropkrco, "dropkrco", "COLOUR", captions::kartColour);
        pickerRow(c, &kartmotorlog::dropkrmo, "dropkrmo", "MOTOR", captions::kartMotor);
    }
    // One colour each.
    Column scooter = optionsPanel("scutopt");
    pickerRow(scooter, &logicacolorscut::dropcutc, "dropcutc", "COLOUR", captions::scooter);
    Column quad = optionsPanel("quadopt");
    pickerRow(quad, &quadlogcol::dropqua, "dropqua", "COLOUR", captions::quad);
    Column pit = optionsPanel("pitbopt");
    pickerRow(pit, &pblogiccolor::droppbc, "droppbc", "COLOUR", captions::pitBike);
    Column sport = optionsPanel("sporopt");
    pickerRow(sport, &sportlog::dropsport, "dropsport", "COLOUR", captions::sport);
    out.scutopt = &scooter.node;
    out.quadopt = &quad.node;
    out.pitbopt = &pit.node;
    out.sporopt = &sport.node;

    // Until the options switch runs, the dirt bike's panel shows.
    for (Node* panel : {out.stuntopt, out.scutopt, out.quadopt, out.pitbopt, out.sporopt, out.kartopt})
        panel->setActive(false);

    // The rider menu.
    Image* riderMenu = columnPanel(root, "menurider", 140, 930);
    out.menurider = &riderMenu->node();
    Column rider{*out.menurider, 10};
    pickerRow(rider, &logihelmetdrop::dropdowncohel, "dropdowncohel", "HELMET");
    pickerRow(rider, &logiglass::dropdowncohelgss, "dropdowncohelgss", "GOGGLES", captions::goggles);
    pickerRow(rider, &loggloves::dropglov, "dropglov", "GLOVES", captions::gloves);
    pickerRow(rider, &namecolor::dropnaco, "dropnaco", "NAME COLOUR", captions::nameColour);
    sliderPanel<rgbhelm>(rider, "rgbimgh");
    out.menurider->setActive(false);

    out.sliderPanels = root.addComponent<rgbimag>();
    out.sliderPanels->rgbim = out.menubike->findDescendant("rgbim");
    out.sliderPanels->rgbimgh = out.menurider->findDescendant("rgbimgh");
    out.sliderPanels->freeColourKind = std::string(kinds::smx);
    // Hidden until the switch's first step says otherwise, so no one frame shows them wrongly.
    out.sliderPanels->rgbim->setActive(false);
    out.sliderPanels->rgbimgh->setActive(false);
    if (camera) {
        camera->menubike = out.menubike;
        camera->menurider = out.menurider;
        out.sliderPanels->camscr = camera;
    } else {
        // Without the garage camera the menus show the vehicle.
        out.sliderPanels->camscr = root.createChild("camscr")->addComponent<cameramenumov>();
    }
    parent.addChild(std::move(owned));
    return out;
}

}  // namespace dl
