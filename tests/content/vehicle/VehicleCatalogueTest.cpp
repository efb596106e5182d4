// The vehicle catalogue: one row per caption the picker offers, each with its own template field.
#include <gtest/gtest.h>

#include <set>

#include "content/vehicle/VehicleCatalogue.h"
#include "garage/oflinebikes.h"

namespace dl {
namespace {

TEST(VehicleCatalogue, EighteenCaptionsInThePickersOrderEachWithItsOwnOfflineField) {
    const char* captions[] = {"SMX",    "TRAIL",  "STUNT",  "SCOOTER", "QUAD",   "PIT BIKE",
                              "SPORT",  "BRAZIL", "DAX",    "E-BIKE",  "SM",     "MXE-01",
                              "MXE-02", "MXE-03", "MXE-04", "MXE-05",  "MXE-06", "KART"};
    const auto& rows = vehicleCatalogue();
    ASSERT_EQ(rows.size(), std::size(captions));
    oflinebikes ob;
    std::set<const Template*> fields;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].caption, captions[i]);
        EXPECT_EQ(findVehicleKind(captions[i]), &rows[i]);
        EXPECT_TRUE(fields.insert(&(ob.*rows[i].templateField)).second) << captions[i];
        // A kind is built from its tuning file, or has neither.
        EXPECT_EQ(rows[i].buildable(), !rows[i].tuningFile.empty()) << captions[i];
    }
    EXPECT_EQ(findVehicleKind("smx"), nullptr);
    EXPECT_EQ(findVehicleKind("SMX "), nullptr);
}

}  // namespace
}  // namespace dl
