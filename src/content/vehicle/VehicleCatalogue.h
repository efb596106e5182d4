#pragma once
// The vehicle kinds the game knows, one row per caption the vehicle-kind picker offers and the
// profile stores under "numbie". Every part of the game that needs to know what a caption means
// (which tuning file, which rig, which crash status, how to build it) asks this table.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "profile/VehicleKinds.h"

namespace dl {

class Node;
class World;

enum class RigLayout { Bike, Quad, Kart };
// Which crash status a vehicle carries (MotoStatus, mstatusofline, motostatusonline).
enum class CrashForm { Full, Offline, Online };

struct VehicleKind;
using VehicleBuilder = std::unique_ptr<Node> (*)(World&, const VehicleKind&);

struct VehicleKind {
    std::string_view caption;
    std::string_view tuningFile;  // under contentPath("vehicles"); empty when the kind has none
    RigLayout layout = RigLayout::Bike;
    CrashForm crash = CrashForm::Full;
    VehicleBuilder build = nullptr;  // null: the kind has no template
    std::string_view look;           // content/looks/<look>.json; empty: the rig's own drawn shapes

    bool buildable() const { return build != nullptr; }
};

// The full vehicle of a kind, the builder every buildable row names: tuning loaded from its file,
// rig, hooks (VehicleTemplates.cpp). Null (and one log line naming the file, field and reason)
// when the tuning is refused.
std::unique_ptr<Node> buildVehicle(World& world, const VehicleKind& kind);


// All eighteen rows, in the picker's order.
const std::vector<VehicleKind>& vehicleCatalogue();
// The row of a caption, compared whole; null for a caption the game does not know.
const VehicleKind* findVehicleKind(std::string_view caption);

// The vehicle-kind picker's caption lists, in the catalogue's order: the kinds always offered,
// then those "newmods", "newmods2" and "kart" unlock.
struct KindPickerLists {
    std::vector<std::string> always, newmods, newmods2, kart;
};
KindPickerLists kindPickerLists();

}  // namespace dl
