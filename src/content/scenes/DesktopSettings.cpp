/*
 * Adds tabs to the settings panel and builds the controls, display and sound pages behind them.
 * Each page's node carries the component that handles its settings; the builders store the widgets
 * in that component's fields and route their events to its methods. SettingsPages holds the tabs
 * and pages in matching order and is told by index which to show. Separately, deviceHintTexts
 * words the hints for keyboard or pad from the current bindings.
 */
#include "content/scenes/DesktopSettings.h"

#include "content/common/ControlBindings.h"
#include "content/common/UiBuild.h"
#include "flow/ControlsPage.h"
#include "flow/DisplayChoice.h"
#include "flow/GhostChoice.h"
#include "flow/GroupVolumes.h"
#include "flow/SettingsPages.h"
#include "platform/engine/Node.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"

namespace dl {

namespace {

const Vec4 kPageColor{0.1f, 0.11f, 0.14f, 1};
const Vec4 kDim{0.7f, 0.72f, 0.78f, 1};
constexpr float kPageTop = 140;  // below the panel's title and the tabs

// Both anchors are zero, so offsets count from the parent's corner, with y growing downwards: a
// page at y = 140 lies below the title.
uib::Place at(Vec2 offset, Vec2 size) { return {{0, 0}, {0, 0}, offset, size}; }

// A page covering the panel below its title: opaque, and taking the touches of the rows under it.
Node* page(Node& panel, const char* name) {
    Image* face = uib::panel(panel, name, at({0, kPageTop}, {1700, 940 - kPageTop}), kPageColor);
    face->cornerRadius = 28;
    face->raycastTarget = true;
    face->node().setActive(false);
    return &face->node();
}

Text* caption(Node& parent, const std::string& name, const char* text, Vec2 offset, float width = 420) {
    return uib::label(parent, name, text, at(offset, {width, 80}), 40, Text::Align::Left);
}

// The Ref is tested on each call, so a click that comes after the owner is gone does nothing. The
// argument is fixed when the handler is made, which lets one method serve a whole row of buttons.
template <class B>
auto callWith(B* owner, void (B::*op)(int), int arg) {
    return [ref = Ref<B>(owner), op, arg] {
        if (ref) (ref.get()->*op)(arg);
    };
}

// Landscape, two columns of rows; upright, one column of all of them, the page being as wide as
// one column and twice as tall.
void buildControlsPage(Node& p) {
    auto* cells = p.addComponent<ControlsPage>();
    const auto& controls = gameBindings().controls;
    const float columnX[] = {40, 870};
    constexpr float kUprightPitch = 70, kUprightRow = 62;
    // Keeps the widget's landscape width and changes its place and height. At 62 high with a pitch
    // of 70, upright rows stay 8 apart.
    const auto both = [](Widget& w, Vec2 uprightOffset) {
        uib::placeUpright(w.node(), at(uprightOffset, {w.size.x, kUprightRow}));
    };
    for (float x : columnX) {
        Text* headings[] = {uib::label(p, "controlHeading", "CONTROL", at({x, 16}, {300, 50}), 28, Text::Align::Left),
                            uib::label(p, "keysHeading", "KEYS", at({x + 300, 16}, {250, 50}), 28),
                            uib::label(p, "padHeading", "PAD", at({x + 560, 16}, {230, 50}), 28)};
        // Upright the second column's headings lie over the first's, the one column they head.
        for (Text* h : headings) {
            // Taking off the column's own x and adding the first's maps both columns to one place:
            // KEYS in the second is at 870 + 300 = 1170, which becomes 340, the same as in the
            // first.
            h->color = kDim;
            uib::placeUpright(h->node(), at({h->offset.x - x + columnX[0], 16}, h->size));
        }
    }
    // Eight rows a column must leave the foot of the page to RESET and the hint.
    const int perColumn = int(controls.size() + 1) / 2;
    // The column length is rounded up, so 15 controls split into 8 and 7, and i = 8 starts the
    // second column at x = 870, y = 72. The eighth row starts at 72 + 7 * 78 = 618 and ends at
    // 688, above RESET at 706; more than 16 controls would run into it. With no controls the loop
    // body, and its division by zero, is never reached.
    for (int i = 0; i < int(controls.size()); ++i) {
        const ui::ControlBinding& c = controls[std::size_t(i)];
        const float x = columnX[i / perColumn], y = 72 + float(i % perColumn) * 78;
        const float uprightY = 72 + float(i) * kUprightPitch;
        both(*uib::label(p, c.id + "Label", c.description, at({x, y}, {290, 70}), 32, Text::Align::Left),
             {columnX[0], uprightY});
        Button* key = uib::button(p, "key" + c.id, "", at({x + 300, y}, {250, 70}));
        key->fontSize = 30;
        key->onClick.add(callWith(cells, &ControlsPage::TakeKey, i));
        // Cells are appended in the order of the controls, so a cell's position equals the index
        // its handler passes to TakeKey; the pad cells follow the same rule with TakePad.
        cells->keyCells.emplace_back(key);
        both(*key, {columnX[0] + 300, uprightY});
        Button* pad = uib::button(p, "pad" + c.id, "", at({x + 560, y}, {230, 70}));
        pad->fontSize = 30;
        pad->onClick.add(callWith(cells, &ControlsPage::TakePad, i));
        cells->padCells.emplace_back(pad);
        both(*pad, {columnX[0] + 560, uprightY});
    }
    // Follows the number of controls, unlike the fixed landscape foot: 16 of them give 72 + 16 *
    // 70 + 16 = 1208, while the last row ends at 1184.
    const float uprightFoot = 72 + float(controls.size()) * kUprightPitch + 16;
    Button* reset = uib::button(p, "resetbinds", "RESET", at({40, 706}, {300, 80}));
    reset->fontSize = 36;
    reset->onClick.add(uib::call(cells, &ControlsPage::ResetBindings));
    uib::placeUpright(reset->node(), at({40, uprightFoot}, {300, 80}));
    Text* hint = uib::label(p, "controlsHint", "Choose a cell, then press the new key or pad button",
                            at({370, 706}, {1290, 80}), 30, Text::Align::Left);
    hint->color = kDim;
    // Being 20 taller than RESET, the hint starts 10 higher, so the two share a centre line.
    uib::placeUpright(hint->node(), at({370, uprightFoot - 10}, {640, 100}));
}

void buildDisplayPage(Node& p) {
    auto* display = p.addComponent<DisplayChoice>();
    caption(p, "fullscreenToggleLabel", "SCREEN", {40, 40});
    display->fullscreenToggle = p.createChild("fullscreenToggle")->addComponent<Toggle>();
    uib::place(*display->fullscreenToggle, at({480, 40}, {520, 80}));
    display->fullscreenToggle->label = "FULLSCREEN";
    caption(p, "windowSizeDropdownLabel", "WINDOW SIZE", {40, 160});
    display->windowSizeDropdown = p.createChild("windowSizeDropdown")->addComponent<Dropdown>();
    uib::place(*display->windowSizeDropdown, at({480, 160}, {520, 80}));
    // One handler serves both widgets. The wrappers below drop the new value because ChangeDisplay
    // takes no argument.
    const auto change = uib::call(display, &DisplayChoice::ChangeDisplay);
    display->fullscreenToggle->onValueChanged.add([change](bool) { change(); });
    display->windowSizeDropdown->onValueChanged.add([change](int) { change(); });
    auto* ghost = p.addComponent<GhostChoice>();
    caption(p, "ghostToggleLabel", "GHOST", {40, 280});
    ghost->ghostToggle = p.createChild("ghostToggle")->addComponent<Toggle>();
    uib::place(*ghost->ghostToggle, at({480, 280}, {520, 80}));
    ghost->ghostToggle->label = "RACE MY BEST LAP";
    ghost->ghostToggle->onValueChanged.add([change = uib::call(ghost, &GhostChoice::ChangeGhost)](bool) { change(); });
    uib::label(p, "displayHint", "F11 switches fullscreen too. A mode the display refuses is undone.",
               at({40, 420}, {1400, 80}), 30, Text::Align::Left)
        ->color = kDim;
}

// Each row names the field its slider goes into through a pointer to member, so another volume
// needs one more row here and a field in GroupVolumes. Three rows 120 apart from y = 40 end at
// 360, and the hint's fixed place at 400 leaves no room for a fourth.
void buildSoundPage(Node& p) {
    auto* volumes = p.addComponent<GroupVolumes>();
    const struct {
        const char* name;
        const char* text;
        Ref<Slider> GroupVolumes::*field;
    } rows[] = {{"engineVolumeSlider", "ENGINE", &GroupVolumes::engineVolumeSlider},
                {"effectsVolumeSlider", "EFFECTS", &GroupVolumes::effectsVolumeSlider},
                {"interfaceVolumeSlider", "INTERFACE", &GroupVolumes::interfaceVolumeSlider}};
    float y = 40;
    for (const auto& r : rows) {
        caption(p, std::string(r.name) + "Label", r.text, {40, y});
        auto* slider = p.createChild(r.name)->addComponent<Slider>();
        uib::place(*slider, at({480, y}, {520, 80}));
        slider->onValueChanged.add([change = uib::call(volumes, &GroupVolumes::ChangeVolumes)](float) { change(); });
        volumes->*r.field = slider;
        y += 120;
    }
    uib::label(p, "soundHint", "Each under VOLUME on the GENERAL page, which sets every sound",
               at({40, 400}, {1400, 80}), 30, Text::Align::Left)
        ->color = kDim;
}

}  // namespace

// The row's index ties everything together: the tab's handler passes it to Show, and tabs and
// pages are filled in the same order. The tabs start at 560 and step by 280, so the fourth spans
// 1400 to 1660, within the pages' width of 1700.
void addDesktopPages(Node& settingsPanel) {
    Node& panel = settingsPanel;
    auto* pages = panel.addComponent<SettingsPages>();
    const struct {
        const char* tab;
        const char* text;
        const char* page;
        void (*build)(Node&);
    } rows[] = {{"generaltab", "GENERAL", nullptr, nullptr},
                {"controlstab", "CONTROLS", "controlspage", buildControlsPage},
                {"displaytab", "DISPLAY", "displaypage", buildDisplayPage},
                {"soundtab", "SOUND", "soundpage", buildSoundPage}};
    float x = 560;
    for (int i = 0; i < int(std::size(rows)); ++i) {
        Button* tab = uib::button(panel, rows[i].tab, rows[i].text, at({x, 40}, {260, 80}));
        tab->fontSize = 34;
        tab->onClick.add(callWith(pages, &SettingsPages::Show, i));
        pages->tabs.emplace_back(tab);
        Node* p = rows[i].page ? page(panel, rows[i].page) : nullptr;
        if (p) rows[i].build(*p);
        // GENERAL has no page of its own, yet its empty entry must be added, or each later tab
        // would be matched with the wrong page.
        pages->pages.emplace_back(p);
        x += 280;
    }
    // Has to come after the loop, once the tabs and pages are filled in.
    pages->Show(0);
}

std::vector<std::string> deviceHintTexts(const ui::Bindings& bindings, bool pad) {
    const ui::Navigation& n = bindings.navigation;
    // Joins the names with commas and a last "or": three codes named A, B and C give "A, B or C",
    // two give "A or B", and one stands alone.
    const auto orList = [](const auto& codes, auto name) {
        std::string out;
        for (std::size_t i = 0; i < codes.size(); ++i)
            out += (i == 0 ? "" : i + 1 == codes.size() ? " or " : ", ") + std::string(name(codes[i]));
        return out;
    };
    std::string help;
    // Takes the first help control that has a code for the asked device, so one bound only to keys
    // doesn't end the search for a pad button. If none has, the hint falls back to a sentence that
    // names no key.
    for (const ui::ControlBinding& c : bindings.controls)
        if (c.togglesHelp && help.empty()) {
            if (pad && !c.padButtons.empty()) help = ui::padButtonName(c.padButtons.front());
            if (!pad && !c.keys.empty()) help = ui::keyName(c.keys.front());
        }
    const std::string helpHint = help.empty() ? "A ride's help lists the controls"
                                              : "Press " + help + " in a ride for the controls";
    if (pad)
        return {"The D-pad moves the ring",
                orList(n.activatePad, ui::padButtonName) + " uses it",
                orList(n.backPad, ui::padButtonName) + " closes a list",
                helpHint,
                "DISPLAY: fullscreen or a window",
                "The volume slider sets every sound"};
    return {"The arrows move the ring",
            orList(n.activateKeys, ui::keyName) + " uses it",
            orList(n.backKeys, ui::keyName) + " closes a list",
            helpHint,
            "F11: fullscreen",
            "The volume slider sets every sound"};
}

}  // namespace dl
