#include "content/VehicleCatalogue.h"

#include "content/VehicleTemplates.h"

namespace dl {

const std::vector<VehicleKind>& vehicleCatalogue() {
    using L = RigLayout;
    using C = CrashForm;
    using O = oflinebikes;
    // The quad and the kart carry the offline crash status: a crash stops them without throwing the rider.
    static const std::vector<VehicleKind> rows{
        {kinds::smx, "smx.json", L::Bike, C::Full, buildVehicle, &O::smx, "smx"},
        {"TRAIL", {}, L::Bike, C::Full, nullptr, &O::trail, "trail"},
        {"STUNT", {}, L::Bike, C::Full, nullptr, &O::stunt, "stunt"},
        {"SCOOTER", {}, L::Bike, C::Full, nullptr, &O::scooter, "scooter"},
        {kinds::quad, "quad.json", L::Quad, C::Offline, buildVehicle, &O::quad, "quad"},
        {"PIT BIKE", {}, L::Bike, C::Full, nullptr, &O::pitbike, "pit-bike"},
        {"SPORT", {}, L::Bike, C::Full, nullptr, &O::sport, "sport"},
        {"BRAZIL", {}, L::Bike, C::Full, nullptr, &O::brasil, "brazil"},
        {"DAX", {}, L::Bike, C::Full, nullptr, &O::daxx, "dax"},
        {"E-BIKE", {}, L::Bike, C::Full, nullptr, &O::suron, "e-bike"},
        {"SM", {}, L::Bike, C::Full, nullptr, &O::supermoto, "sm"},
        {"MXE-01", {}, L::Bike, C::Full, nullptr, &O::mxe1, "mxe-01"},
        {"MXE-02", {}, L::Bike, C::Full, nullptr, &O::mxe2, "mxe-02"},
        {"MXE-03", {}, L::Bike, C::Full, nullptr, &O::mxe3, "mxe-03"},
        {"MXE-04", {}, L::Bike, C::Full, nullptr, &O::mxe4, "mxe-04"},
        {"MXE-05", {}, L::Bike, C::Full, nullptr, &O::mxe5, "mxe-05"},
        {"MXE-06", {}, L::Bike, C::Full, nullptr, &O::mxe6, "mxe-06"},
        {kinds::kart, "kart.json", L::Kart, C::Offline, buildVehicle, &O::kart, "kart"},
    };
    return rows;
}

const VehicleKind* findVehicleKind(std::string_view caption) {
    for (const VehicleKind& k : vehicleCatalogue())
        if (k.caption == caption) return &k;
    return nullptr;
}

}  // namespace dl
