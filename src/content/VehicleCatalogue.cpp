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
        {kinds::smx, "smx.json", L::Bike, C::Full, buildVehicle, &O::smx, "smx"},
        {"TRAIL", "trail.json", L::Bike, C::Full, buildVehicle, &O::trail, "trail"},
        {"STUNT", "stunt.json", L::Bike, C::Full, buildVehicle, &O::stunt, "stunt"},
        {"SCOOTER", "scooter.json", L::Bike, C::Full, buildVehicle, &O::scooter, "scooter"},
        {kinds::quad, "quad.json", L::Quad, C::Offline, buildVehicle, &O::quad, "quad"},
        {"PIT BIKE", "pitbike.json", L::Bike, C::Full, buildVehicle, &O::pitbike, "pit-bike"},
        {"SPORT", "sport.json", L::Bike, C::Full, buildVehicle, &O::sport, "sport"},
        {"BRAZIL", "brazil.json", L::Bike, C::Full, buildVehicle, &O::brasil, "brazil"},
        {"DAX", "dax.json", L::Bike, C::Full, buildVehicle, &O::daxx, "dax"},
        {"E-BIKE", "ebike.json", L::Bike, C::Full, buildVehicle, &O::suron, "e-bike"},
        {"SM", "sm.json", L::Bike, C::Full, buildVehicle, &O::supermoto, "sm"},
        {"MXE-01", "mxe01.json", L::Bike, C::Full, buildVehicle, &O::mxe1, "mxe-01"},
        {"MXE-02", "mxe02.json", L::Bike, C::Full, buildVehicle, &O::mxe2, "mxe-02"},
        {"MXE-03", "mxe03.json", L::Bike, C::Full, buildVehicle, &O::mxe3, "mxe-03"},
        {"MXE-04", "mxe04.json", L::Bike, C::Full, buildVehicle, &O::mxe4, "mxe-04"},
        {"MXE-05", "mxe05.json", L::Bike, C::Full, buildVehicle, &O::mxe5, "mxe-05"},
        {"MXE-06", "mxe06.json", L::Bike, C::Full, buildVehicle, &O::mxe6, "mxe-06"},
        {kinds::kart, "kart.json", L::Kart, C::Offline, buildVehicle, &O::kart, "kart"},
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
