#pragma once
// The garage's showroom: a model of every vehicle kind standing on the garage floor, drawn from
// the kind's look file (a kind without one borrows the dirt bike's), and the rider standing
// beside them. The showroom switch keeps one model visible; the appearance appliers on the models
// and the rider dress them from the profile every tick, as the ride does.
namespace dl {

class Node;
class menubik;
class optbik;
struct GaragePickers;

struct Showroom {
    menubik* models = nullptr;  // on the showroom's root, every model field set
    Node* rider = nullptr;      // "RiderModel"
};

// Builds the showroom under `parent` (a world-space node) with its models' node names the
// switch's field names ("smxbik", "nkdbik", ...).
Showroom buildShowroom(Node& parent);
// Points the options switch at the pickers' panels, kind by kind as the catalogue lists them.
void wireOptionsSwitch(optbik& panels, const GaragePickers& pickers);

}  // namespace dl
