/*
 * Holds the fixed table of vehicle kinds and answers two questions from it: which row a caption
 * belongs to, and which captions the picker lists under each unlock. Both answers read the same
 * static rows, and the picker lists are cut by position, so the order of the rows is part of the
 * data.
 */
#include "content/vehicle/VehicleCatalogue.h"

#include <algorithm>

namespace dl {

// The rows are built on the first call and live until the program ends, so pointers into them can
// be kept.
const std::vector<VehicleKind>& vehicleCatalogue() {
    using L = RigLayout;
    using C = CrashForm;
    // The quad and the kart carry the offline crash status: a crash stops them without throwing the rider.
    static const std::vector<VehicleKind> rows{
        {kinds::smx, "smx.json", L::Bike, C::Full, buildVehicle, "smx"},
        {kinds::trail, "trail.json", L::Bike, C::Full, buildVehicle, "trail"},
        {kinds::stunt, "stunt.json", L::Bike, C::Full, buildVehicle, "stunt"},
        {kinds::scooter, "scooter.json", L::Bike, C::Full, buildVehicle, "scooter"},
        {kinds::quad, "quad.json", L::Quad, C::Offline, buildVehicle, "quad"},
        {kinds::pitBike, "pitbike.json", L::Bike, C::Full, buildVehicle, "pit-bike"},
        {kinds::sport, "sport.json", L::Bike, C::Full, buildVehicle, "sport"},
        {kinds::brazil, "brazil.json", L::Bike, C::Full, buildVehicle, "brazil"},
        {kinds::dax, "dax.json", L::Bike, C::Full, buildVehicle, "dax"},
        {kinds::eBike, "ebike.json", L::Bike, C::Full, buildVehicle, "e-bike"},
        {kinds::supermoto, "sm.json", L::Bike, C::Full, buildVehicle, "sm"},
        {kinds::mxe1, "mxe01.json", L::Bike, C::Full, buildVehicle, "mxe-01"},
        {kinds::mxe2, "mxe02.json", L::Bike, C::Full, buildVehicle, "mxe-02"},
        {kinds::mxe3, "mxe03.json", L::Bike, C::Full, buildVehicle, "mxe-03"},
        {kinds::mxe4, "mxe04.json", L::Bike, C::Full, buildVehicle, "mxe-04"},
        {kinds::mxe5, "mxe05.json", L::Bike, C::Full, buildVehicle, "mxe-05"},
        {kinds::mxe6, "mxe06.json", L::Bike, C::Full, buildVehicle, "mxe-06"},
        {kinds::kart, "kart.json", L::Kart, C::Offline, buildVehicle, "kart"},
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
    // Takes the half-open range from..to, cut at the table's end: captions(17, 18) gives the kart
    // alone, and a range past the last row gives an empty list.
    const auto captions = [&](std::size_t from, std::size_t to) {
        std::vector<std::string> out;
        for (std::size_t i = from; i < std::min(to, rows.size()); ++i) out.emplace_back(rows[i].caption);
        return out;
    };
    // A row inserted in the middle shifts the later ones across these bounds, and a nineteenth row
    // would be in none of the lists until the bounds are changed.
    return {captions(0, 8), captions(8, 11), captions(11, 17), captions(17, 18)};
}

}  // namespace dl
