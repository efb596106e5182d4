#pragma once
// A kind's look file on its rig, and the garage's appliers on the vehicle and its rider, so the
// offline ride is dressed from the profile as the garage is.
//
// The look hangs on the rig's own nodes: chassis the drawn body ("Body"), fork "Fork", handlebar
// "Handles", frontWheel the drawn front wheel (on a quad or kart frontWheelRight the right one),
// rearWheel the rear physics wheel, swingArm "SwingArm", shock "Spring", seat "Seat".
//
// An applier goes on a vehicle whose look has everything it dresses: parts `moto`, `motocc`,
// `face`, `facecc`, `susp` get the dirt-bike paint (`colores`); `fmx`, `bmx`, `fsm`, `bsm` the tyre
// sets (`ruedas`); materials `llanta`, `chasis`, `pt2s`, `pt3s`, `pt4s` the stunt colours; materials
// `plastic3`, `plastic5`, `faro` the scooter's; parts `depositopb`, `pl1pb`, `pl2pb`, `pl3pb`,
// `nospb` the pit bike's; part `sporcolren` the sport bike's; `qucol` the quad's; `chasis` the
// kart's. Every rider gets the helmet, goggles and gloves appliers.
#include <string>

namespace dl {

class Node;
class World;
struct VehicleKind;
struct VehicleLook;
struct VehicleParts;

// The kind's look, read once per file and kept; null when the kind names none or its file is
// refused (logged once, "file: field: reason").
const VehicleLook* vehicleLookOf(const VehicleKind& kind);
// Hangs the kind's look on the rig in `parts`; false (the rig draws its own shapes) when there is
// no look or it needs an anchor this rig lacks (logged).
bool hangKindLook(VehicleParts& parts);
// Which twin of each applier: the garage's, from the profile, or the online one, from the record
// of the player who owns the copy.
enum class DressFrom { Profile, OwnerRecord };
// The vehicle hook that puts the appliers on a built vehicle and its rider (after the rider hook);
// a room's copy (`parts.networked`) gets the online twins.
void dressFromProfile(World& world, VehicleParts& parts);
// The vehicle appliers a look has the parts for, on a vehicle or a standing model built from it.
void dressVehicle(Node& root, const VehicleLook& look, DressFrom from = DressFrom::Profile);
// The helmet, goggles and gloves appliers on a rider's skeleton (the riding one or the thrown one).
void dressRider(Node& riderRoot, DressFrom from = DressFrom::Profile);

}  // namespace dl
