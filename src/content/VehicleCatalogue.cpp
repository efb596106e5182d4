/*
 * Holds the table of vehicle kinds and answers questions about it: look up a kind by caption, or
 * split the captions into the picker's groups. The table is built on first use and shared by
 * reference, so pointers to its rows stay good for the whole run. The groups are cut by row
 * number, which makes the row order part of the meaning.
 */
#include "content/VehicleCatalogue.h"

#include "content/VehicleTemplates.h"

#include <algorithm>

namespace dl {

// Add a row with care for its position: the picker ranges below and the showroom's panel table
// count on it.
const std::vector<VehicleKind>& vehicleCatalogue() {
    using L = RigLayout;
    using C = CrashForm;
    using O = oflinebikes;
    using S = SpawnPlayers;
    // The quad and the kart carry the offline crash status: a crash stops them without throwing the rider.
    static const std::vector<VehicleKind> rows{
        {kinds::smx, "smx.json", L::Bike, C::Full, buildVehicle, &O::smx, "smx", &S::smx},
        {kinds::trail, "trail.json", L::Bike, C::Full, buildVehicle, &O::trail, "trail", &S::trail},
        {kinds::stunt, "stunt.json", L::Bike, C::Full, buildVehicle, &O::stunt, "stunt", &S::stunt},
        {kinds::scooter, "scooter.json", L::Bike, C::Full, buildVehicle, &O::scooter, "scooter", &S::scooter},
        {kinds::quad, "quad.json", L::Quad, C::Offline, buildVehicle, &O::quad, "quad", &S::quad},
        {kinds::pitBike, "pitbike.json", L::Bike, C::Full, buildVehicle, &O::pitbike, "pit-bike", &S::pitbike},
        {kinds::sport, "sport.json", L::Bike, C::Full, buildVehicle, &O::sport, "sport", &S::sport},
        {kinds::brazil, "brazil.json", L::Bike, C::Full, buildVehicle, &O::brasil, "brazil", &S::brasil},
        {kinds::dax, "dax.json", L::Bike, C::Full, buildVehicle, &O::daxx, "dax", &S::daxx},
        {kinds::eBike, "ebike.json", L::Bike, C::Full, buildVehicle, &O::suron, "e-bike", &S::suron},
        {kinds::supermoto, "sm.json", L::Bike, C::Full, buildVehicle, &O::supermoto, "sm", &S::supermoto},
        {kinds::mxe1, "mxe01.json", L::Bike, C::Full, buildVehicle, &O::mxe1, "mxe-01", &S::mxe1},
        {kinds::mxe2, "mxe02.json", L::Bike, C::Full, buildVehicle, &O::mxe2, "mxe-02", &S::mxe2},
        {kinds::mxe3, "mxe03.json", L::Bike, C::Full, buildVehicle, &O::mxe3, "mxe-03", &S::mxe3},
        {kinds::mxe4, "mxe04.json", L::Bike, C::Full, buildVehicle, &O::mxe4, "mxe-04", &S::mxe4},
        {kinds::mxe5, "mxe05.json", L::Bike, C::Full, buildVehicle, &O::mxe5, "mxe-05", &S::mxe5},
        {kinds::mxe6, "mxe06.json", L::Bike, C::Full, buildVehicle, &O::mxe6, "mxe-06", &S::mxe6},
        {kinds::kart, "kart.json", L::Kart, C::Offline, buildVehicle, &O::kart, "kart", &S::kart},
    };
    return rows;
}

// Compares the caption exactly, case included, and returns null when no row has it.
const VehicleKind* findVehicleKind(std::string_view caption) {
    for (const VehicleKind& k : vehicleCatalogue())
        if (k.caption == caption) return &k;
    return nullptr;
}

KindPickerLists kindPickerLists() {
    // The rows run in the picker's order: eight always offered, then three, six and one unlocked.
    const auto& rows = vehicleCatalogue();
    // Takes rows from the first index up to but not including the second, cut off at the table's
    // end, so a shorter table gives shorter or empty lists.
    const auto captions = [&](std::size_t from, std::size_t to) {
        std::vector<std::string> out;
        for (std::size_t i = from; i < std::min(to, rows.size()); ++i) out.emplace_back(rows[i].caption);
        return out;
    };
    // With the eighteen rows above: 0 to 7 are smx to brazil, 8 to 10 dax, eBike and supermoto, 11
    // to 16 the six mxe kinds, and 17 the kart.
    return {captions(0, 8), captions(8, 11), captions(11, 17), captions(17, 18)};
}

}  // namespace dl
