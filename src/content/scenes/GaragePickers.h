#pragma once
// The garage's pickers laid out in a column on the left of the screen: the vehicle menu (the
// vehicle kind, then one options panel per kind that has options) and the rider menu (helmet,
// goggles, gloves, name colour), each widget node named after the picker field that references
// it, and the free-colour slider panels with the switch that shows them.
namespace dl {

class Node;
class cameramenumov;
class rgbimag;

struct GaragePickers {
    Node* menubike = nullptr;   // the vehicle menu
    Node* menurider = nullptr;  // the rider menu, hidden at first
    // The options panels, named and meant for optbik's fields of the same names.
    Node* options = nullptr;
    Node* stuntopt = nullptr;
    Node* scutopt = nullptr;
    Node* quadopt = nullptr;
    Node* pitbopt = nullptr;
    Node* sporopt = nullptr;
    Node* kartopt = nullptr;
    rgbimag* sliderPanels = nullptr;
};

// Lays the pickers out under `parent` (a canvas or a widget within one); they load from the
// profile as they first show. With a camera, the
// camera switches the two menus and the slider panels follow its view; without one they follow
// a view of the vehicle.
GaragePickers buildGaragePickers(Node& parent, cameramenumov* camera = nullptr);

}  // namespace dl
