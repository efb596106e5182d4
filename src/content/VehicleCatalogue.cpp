#include "content/VehicleCatalogue.h"

#include "content/VehicleTemplates.h"

#include <algorithm>

namespace dl {

const std::vector<VehicleKind>& vehicleCatalogue() {
    using L = RigLayout;
    using C = CrashForm;
    using O = oflinebikes;
    // The quad and the kart carry the offline crash status: a crash stops them without throwing the rider.
    static const std::vector<VehicleKind> rows{
        {kinds::smx, "smx.json", L::Bike, C::Full, buildVehicle, &O::smx},
        {"TRAIL", "trail.json", L::Bike, C::Full, buildVehicle, &O::trail},
        {"STUNT", "stunt.json", L::Bike, C::Full, buildVehicle, &O::stunt},
        {"SCOOTER", "scooter.json", L::Bike, C::Full, buildVehicle, &O::scooter},
        {kinds::quad, "quad.json", L::Quad, C::Offline, buildVehicle, &O::quad},
        {"PIT BIKE", "pitbike.json", L::Bike, C::Full, buildVehicle, &O::pitbike},
        {"SPORT", "sport.json", L::Bike, C::Full, buildVehicle, &O::sport},
        {"BRAZIL", "brazil.json", L::Bike, C::Full, buildVehicle, &O::brasil},
        {"DAX", "dax.json", L::Bike, C::Full, buildVehicle, &O::daxx},
        {"E-BIKE", "ebike.json", L::Bike, C::Full, buildVehicle, &O::suron},
        {"SM", "sm.json", L::Bike, C::Full, buildVehicle, &O::supermoto},
        {"MXE-01", "mxe01.json", L::Bike, C::Full, buildVehicle, &O::mxe1},
        {"MXE-02", "mxe02.json", L::Bike, C::Full, buildVehicle, &O::mxe2},
        {"MXE-03", "mxe03.json", L::Bike, C::Full, buildVehicle, &O::mxe3},
        {"MXE-04", "mxe04.json", L::Bike, C::Full, buildVehicle, &O::mxe4},
        {"MXE-05", "mxe05.json", L::Bike, C::Full, buildVehicle, &O::mxe5},
        {"MXE-06", "mxe06.json", L::Bike, C::Full, buildVehicle, &O::mxe6},
        {kinds::kart, "kart.json", L::Kart, C::Offline, buildVehicle, &O::kart},
    };
    return rows;
}

const VehicleKind* findVehicleKind(std::string_view caption) {
    for (const VehicleKind& k : vehicleCatalogue())
        if (k.caption == caption) return &k;
    return nullptr;
}

KindPickerLists kindPickerLists() {
    // The rows run in the picker's order: eight always offered, then three, six and one unlocked.
    const auto& rows = vehicleCatalogue();
    const auto captions = [&](std::size_t from, std::size_t to) {
        std::vector<std::string> out;
        for (std::size_t i = from; i < std::min(to, rows.size()); ++i) out.emplace_back(rows[i].caption);
        return out;
    };
    return {captions(0, 8), captions(8, 11), captions(11, 17), captions(17, 18)};
}

}  // namespace dl
