/*
 * Builds the lobby's name row and the hidden panel that edits the name, then hands their widgets
 * to a PlayerNameManager, which does the work. EDIT and CANCEL call that manager, while typing in
 * the field is copied straight to the label beneath it. The manager's pointers are set before the
 * click handlers that use it are added.
 */
#include "content/online/NameEditor.h"

#include "content/common/UiBuild.h"
#include "online/PlayerNameManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace dl {

namespace {

const Vec4 kFrame{0.1f, 0.11f, 0.14f, 0.97f};
const Vec4 kOrange{1, 0.62f, 0.15f, 1};

// Anchor and pivot are both the centre, so offsets run from the parent's centre to the widget's,
// with y growing downwards: the title at -210 stands above the buttons at 210.
uib::Place at(Vec2 offset, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, offset, size}; }

}  // namespace

void buildNameEditor(Node& canvas) {
    Node* row = canvas.createChild("PlayerName");
    uib::label(*row, "NameLabel", "YOUR NAME", at({-40, 480}, {300, 80}), 40, Text::Align::Right)->color = kOrange;
    Text* shown = uib::label(*row, "nametexto", "", at({340, 480}, {440, 80}), 44, Text::Align::Left);
    // A name is a player's typing: shown as typed, in its colour, never read as markup.
    shown->richText = false;
    Button* edit = uib::button(*row, "editname", "EDIT", at({730, 480}, {220, 90}));

    Image* panel = uib::backdrop(canvas, "newname", {0, 0, 0, 0.6f});
    uib::panel(panel->node(), "Frame", at({0, 0}, {900, 620}), kFrame)->cornerRadius = 32;
    uib::label(panel->node(), "Title", "<b>YOUR NAME</b>", at({0, -210}, {860, 110}), 70)->color = kOrange;
    auto* input = panel->node().createChild("usernameInput")->addComponent<InputField>();
    uib::place(*input, at({0, -70}, {700, 100}));
    input->placeholder = "name";
    Text* typed = uib::label(panel->node(), "inpttexto", "", at({0, 30}, {700, 60}), 34);
    typed->richText = false;
    Text* hint = uib::label(panel->node(), "error", "At most 15 characters, no < or >", at({0, 100}, {800, 60}), 34);
    hint->color = {1, 0.35f, 0.3f, 1};
    Button* ok = uib::button(panel->node(), "ok", "OK", at({-160, 210}, {280, 110}), "play");
    Button* cancel = uib::button(panel->node(), "cancelname", "CANCEL", at({160, 210}, {280, 110}));
    // The hint and the panel start hidden; the manager receives both nodes below.
    hint->node().setActive(false);
    panel->node().setActive(false);

    // On the row rather than the panel, so it stays active while the panel is hidden.
    auto* names = row->addComponent<PlayerNameManager>();
    names->usernameInput = input;
    names->nametexto = shown;
    names->inpttexto = typed;
    names->error = &hint->node();
    names->ok = &ok->node();
    names->newname = &panel->node();
    // The line under the field echoes the typing in the name colour, as the name will show.
    input->onValueChanged.add([t = Ref<Text>(typed)](const std::string& text) {
        // The handler holds a Ref, so it does nothing once the label is gone.
        if (t) t->text = text;
    });
    edit->onClick.add(uib::call(names, &PlayerNameManager::OnEdit));
    cancel->onClick.add(uib::call(names, &PlayerNameManager::OffEdit));
}

}  // namespace dl
