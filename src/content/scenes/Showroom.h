#pragma once
// The garage's showroom: a model of every vehicle kind standing on a turntable, drawn from the
// kind's look file (a kind without one borrows the dirt bike's), and the rider standing beside it
// on the floor. The showroom switch keeps one model visible; the appearance appliers on the models
// and the rider dress them from the profile every tick, as the ride does. Round them, the garage
// itself (content/garage/showroom.json: floor, walls, tool bench, tyres, the lamp over the bike)
// and its three-point lighting.
#include "platform/engine/Math.h"

namespace dl {

class Node;
class menubik;
class optbik;
struct GaragePickers;

struct Showroom {
    menubik* models = nullptr;  // on the turntable "Showroom", every model field set
    Node* rider = nullptr;      // "RiderModel", beside the turntable
};

// Where the turntable stands and how the vehicle faces on it with the turn slider centred:
// side-on to the camera.
constexpr Vec3 kTurntableCentre{0.25f, 0, 0.7f};
constexpr float kTurntableRadius = 1.15f;
constexpr float kShowroomHeading = -100;

// Builds the showroom under `parent` (a world-space node) with its models' node names the
// switch's field names ("smxbik", "nkdbik", ...).
Showroom buildShowroom(Node& parent);
// The garage round the showroom: the set from its data file (a bad file is logged, naming file,
// field and reason, and leaves a bare floor), the key light with its shadows, the fill and rim
// lights and the lamp over the turntable.
void buildGarageSet(Node& parent);
// Points the options switch at the pickers' panels, kind by kind as the catalogue lists them.
void wireOptionsSwitch(optbik& panels, const GaragePickers& pickers);

}  // namespace dl
