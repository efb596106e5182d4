#include "content/VehicleCatalogue.h"

#include "content/VehicleTemplates.h"

namespace dl {

const std::vector<VehicleKind>& vehicleCatalogue() {
    using L = RigLayout;
    using C = CrashForm;
    using O = oflinebikes;
    // The quad and the kart carry the offline crash status: a crash stops them without throwing the rider.
    static const std::vector<VehicleKind> rows{
        {kinds::smx, "smx.json", L::Bike, C::Full, buildVehicle, &O::smx},
        {"TRAIL", {}, L::Bike, C::Full, nullptr, &O::trail},
        {"STUNT", {}, L::Bike, C::Full, nullptr, &O::stunt},
        {"SCOOTER", {}, L::Bike, C::Full, nullptr, &O::scooter},
        {kinds::quad, "quad.json", L::Quad, C::Offline, buildVehicle, &O::quad},
        {"PIT BIKE", {}, L::Bike, C::Full, nullptr, &O::pitbike},
        {"SPORT", {}, L::Bike, C::Full, nullptr, &O::sport},
        {"BRAZIL", {}, L::Bike, C::Full, nullptr, &O::brasil},
        {"DAX", {}, L::Bike, C::Full, nullptr, &O::daxx},
        {"E-BIKE", {}, L::Bike, C::Full, nullptr, &O::suron},
        {"SM", {}, L::Bike, C::Full, nullptr, &O::supermoto},
        {"MXE-01", {}, L::Bike, C::Full, nullptr, &O::mxe1},
        {"MXE-02", {}, L::Bike, C::Full, nullptr, &O::mxe2},
        {"MXE-03", {}, L::Bike, C::Full, nullptr, &O::mxe3},
        {"MXE-04", {}, L::Bike, C::Full, nullptr, &O::mxe4},
        {"MXE-05", {}, L::Bike, C::Full, nullptr, &O::mxe5},
        {"MXE-06", {}, L::Bike, C::Full, nullptr, &O::mxe6},
        {kinds::kart, "kart.json", L::Kart, C::Offline, buildVehicle, &O::kart},
    };
    return rows;
}

const VehicleKind* findVehicleKind(std::string_view caption) {
    for (const VehicleKind& k : vehicleCatalogue())
        if (k.caption == caption) return &k;
    return nullptr;
}

}  // namespace dl
