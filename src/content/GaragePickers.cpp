/*
 * Builds the garage's two menus, one for the vehicle and one for the rider, as columns of
 * captioned dropdowns and colour sliders. Each widget is made first, then the picker component
 * that works it is added and pointed at it. The running height in Column places the rows, so the
 * order of the calls is the order on screen. The whole tree is put together detached and handed to
 * `parent` at the very end. The GaragePickers returned points into that tree, which `parent` then
 * owns.
 */
#include "content/GaragePickers.h"

#include <string>

#include "content/UiBuild.h"
#include "content/VehicleCatalogue.h"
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
// Inside a row the caption takes 10 to 60 and the dropdown 62 to 138, which leaves 12 free below.
constexpr float kRowHeight = 150;  // a caption above a dropdown
constexpr float kSliderRow = 100;

// A column of rows from the top of `parent`, in reference pixels.
struct Column {
    // A reference, so the node has to outlive the Column; a Column itself is only a layout cursor
    // and may be dropped once its rows are placed.
    Node& node;
    // Where the next row starts, measured down from the top of `node`.
    float y = 0;

    // Adds a fully transparent panel at the current height and moves on past it. With y at 10, a
    // row of 150 sits at 10 and leaves y at 160.
    Node* group(const std::string& name, float height) {
        Image* g = uib::panel(node, name, {{0, 0}, {0, 0}, {0, y}, {kColumnWidth, height}}, {0, 0, 0, 0});
        y += height;
        return &g->node();
    }
};

Image* columnPanel(Node& parent, const std::string& name, float top, float height) {
    Image* p = uib::panel(parent, name, {{0, 0}, {0, 0}, {40, top}, {kColumnWidth, height}}, {0.06f, 0.07f, 0.09f, 0.82f});
    p->cornerRadius = 24;
    return p;
}

// A caption and, below it, a dropdown named after its picker's field.
Dropdown* dropdownRow(Column& col, const std::string& field, const std::string& caption) {
    // The row and the caption get a suffix so that the bare field name belongs to the dropdown's
    // node alone.
    Node* row = col.group(field + " row", kRowHeight);
    uib::label(*row, field + " caption", caption, {{0, 0}, {0, 0}, {30, 10}, {kColumnWidth - 60, 50}}, 34,
               Text::Align::Left)
        ->color = {0.85f, 0.88f, 0.92f, 1};
    auto* d = row->createChild(field)->addComponent<Dropdown>();
    uib::place(*d, {{0, 0}, {0, 0}, {30, 62}, {kColumnWidth - 60, 76}});
    return d;
}

// The caption lists are arrays of different lengths, hence the template on N. Options already
// there are replaced, not added to.
template <std::size_t N>
void setOptions(Dropdown& d, const std::array<captions::Caption, N>& list) {
    d.options.assign(list.begin(), list.end());
}

// Three labelled sliders, red, green and blue, named rslider, gslider, bslider.
template <class Picker>
Picker* sliderPanel(Column& col, const std::string& name) {
    // Three rows of 100 plus 10 above and 10 below make 320.
    Node* panel = col.group(name, 3 * kSliderRow + 20);
    auto* picker = panel->addComponent<Picker>();
    // Pointers to members let one loop fill all three fields of whichever picker is asked for.
    // Picker must therefore have Ref<Slider> members with exactly these names.
    const struct {
        const char* field;
        const char* caption;
        Ref<Slider> Picker::*slot;
    } channels[] = {{"rslider", "R", &Picker::rslider}, {"gslider", "G", &Picker::gslider}, {"bslider", "B", &Picker::bslider}};
    // Positions are within this panel, not the column: the rows start at 10, 110 and 210, with
    // each slider 15 below its row's start.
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

// `camera` may be null. When it is given, its two menu fields are overwritten with the menus built
// here.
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
    // The picker goes on the dropdown's own node, which is why getComponent() on the next line
    // finds the widget.
    auto* kind = dropdownRow(bike, "dropdownbie", "VEHICLE")->node().addComponent<bikeslogonline>();
    kind->dropdownbie = kind->node().getComponent<Dropdown>();
    // This dropdown gets no options here. The kinds come as four separate lists, which are handed
    // to the picker instead.
    const KindPickerLists lists = kindPickerLists();
    kind->main_DropOptions = lists.always;
    kind->mdv_DropOptions = lists.newmods;
    kind->mxe_DropOptions = lists.newmods2;
    kind->kart_DropOptions = lists.kart;

    // One row has been placed by now, so this is 10 + 150 = 160, and each options panel gets the
    // remaining 640 of the menu's 800.
    const float panelsTop = bike.y;
    const auto optionsPanel = [&](const char* name) {
        // Going back to the same height before each panel is what lays them over one another;
        // without it they would run down out of the menu.
        bike.y = panelsTop;
        return Column{*bike.group(name, 800 - panelsTop), 0};
    };

    {
        Column c = optionsPanel("options");
        // `c.node` is a reference, so this is the address of the panel's node and stays good after
        // `c` goes out of scope.
        out.options = &c.node;
        Dropdown* paint = dropdownRow(c, "dropdownco", "PAINT");
        setOptions(*paint, captions::paint);
        paint->node().addComponent<LogicaColors>()->dropdownco = paint;
        Dropdown* tyres = dropdownRow(c, "dropdownti", "TYRES");
        setOptions(*tyres, captions::tyres);
        tyres->node().addComponent<LogicaRuedas>()->dropdownti = tyres;
        // The fullest of the options panels: two rows and the sliders take 150 + 150 + 320 = 620
        // of the 640, so another row would not fit.
        sliderPanel<rgbslider>(c, "rgbim");
    }
    {
        // The panels from here on follow one pattern: make the row, fill its options, then add the
        // picker to the dropdown's node and give it the dropdown.
        Column c = optionsPanel("stuntopt");
        out.stuntopt = &c.node;
        Dropdown* frame = dropdownRow(c, "dropstc", "FRAME");
        setOptions(*frame, captions::stuntFrame);
        frame->node().addComponent<stuntcolog>()->dropstc = frame;
        Dropdown* plastics = dropdownRow(c, "dropstcpl", "PLASTICS");
        setOptions(*plastics, captions::stuntPlastics);
        plastics->node().addComponent<logicstplas>()->dropstcpl = plastics;
    }
    {
        Column c = optionsPanel("scutopt");
        out.scutopt = &c.node;
        Dropdown* d = dropdownRow(c, "dropcutc", "COLOUR");
        setOptions(*d, captions::scooter);
        d->node().addComponent<logicacolorscut>()->dropcutc = d;
    }
    {
        Column c = optionsPanel("quadopt");
        out.quadopt = &c.node;
        Dropdown* d = dropdownRow(c, "dropqua", "COLOUR");
        setOptions(*d, captions::quad);
        d->node().addComponent<quadlogcol>()->dropqua = d;
    }
    {
        Column c = optionsPanel("pitbopt");
        out.pitbopt = &c.node;
        Dropdown* d = dropdownRow(c, "droppbc", "COLOUR");
        setOptions(*d, captions::pitBike);
        d->node().addComponent<pblogiccolor>()->droppbc = d;
    }
    {
        Column c = optionsPanel("sporopt");
        out.sporopt = &c.node;
        Dropdown* d = dropdownRow(c, "dropsport", "COLOUR");
        setOptions(*d, captions::sport);
        d->node().addComponent<sportlog>()->dropsport = d;
    }
    {
        Column c = optionsPanel("kartopt");
        out.kartopt = &c.node;
        Dropdown* colour = dropdownRow(c, "dropkrco", "COLOUR");
        setOptions(*colour, captions::kartColour);
        colour->node().addComponent<kartcollog>()->dropkrco = colour;
        Dropdown* motor = dropdownRow(c, "dropkrmo", "MOTOR");
        setOptions(*motor, captions::kartMotor);
        motor->node().addComponent<kartmotorlog>()->dropkrmo = motor;
    }

    // Until the options switch runs, the dirt bike's panel shows.
    for (Node* panel : {out.stuntopt, out.scutopt, out.quadopt, out.pitbopt, out.sporopt, out.kartopt})
        panel->setActive(false);

    // The rider menu.
    Image* riderMenu = columnPanel(root, "menurider", 140, 930);
    out.menurider = &riderMenu->node();
    // The rows fill this menu exactly: 10 + 4 x 150 + 320 = 930. A further row needs a taller
    // columnPanel above.
    Column rider{*out.menurider, 10};
    {
        Dropdown* helmet = dropdownRow(rider, "dropdowncohel", "HELMET");
        // No options are set for the helmet here, unlike the three dropdowns below it.
        helmet->node().addComponent<logihelmetdrop>()->dropdowncohel = helmet;
        Dropdown* goggles = dropdownRow(rider, "dropdowncohelgss", "GOGGLES");
        setOptions(*goggles, captions::goggles);
        goggles->node().addComponent<logiglass>()->dropdowncohelgss = goggles;
        Dropdown* gloves = dropdownRow(rider, "dropglov", "GLOVES");
        setOptions(*gloves, captions::gloves);
        gloves->node().addComponent<loggloves>()->dropglov = gloves;
        Dropdown* name = dropdownRow(rider, "dropnaco", "NAME COLOUR");
        setOptions(*name, captions::nameColour);
        name->node().addComponent<namecolor>()->dropnaco = name;
        sliderPanel<rgbhelm>(rider, "rgbimgh");
    }
    // Both menus sit at the same place, so only the vehicle's is left showing at the start.
    out.menurider->setActive(false);

    // Put on the root and not in a menu, since it refers to one slider panel from each and the
    // rider menu is already switched off.
    out.sliderPanels = root.addComponent<rgbimag>();
    // Found by name, so these strings must match the ones given to sliderPanel() above. Both
    // results are used a few lines down without a null check; rename a panel in both places. The
    // second search also runs inside a menu that is already inactive.
    out.sliderPanels->rgbim = out.menubike->findDescendant("rgbim");
    out.sliderPanels->rgbimgh = out.menurider->findDescendant("rgbimgh");
    out.sliderPanels->freeColourKind = std::string(kinds::smx);
    // Hidden until the switch's first step says otherwise, so no one frame shows them wrongly.
    out.sliderPanels->rgbim->setActive(false);
    out.sliderPanels->rgbimgh->setActive(false);
    if (camera) {
        // The link goes both ways: the camera learns the two menus, and the slider switch learns
        // the camera.
        camera->menubike = out.menubike;
        camera->menurider = out.menurider;
        out.sliderPanels->camscr = camera;
    } else {
        // Without the garage camera the menus show the vehicle.
        out.sliderPanels->camscr = root.createChild("camscr")->addComponent<cameramenumov>();
    }
    // This comes last because the pickers may wake once they hang in a live tree, and by now every
    // field they were given is set. Only ownership moves, not the nodes, so the pointers in `out`
    // still hold.
    parent.addChild(std::move(owned));
    return out;
}

}  // namespace dl
