// The vehicle catalogue: one row per caption the picker offers, each with its own template field
// in a ride's set.
#include <gtest/gtest.h>

#include <set>

#include "content/vehicle/VehicleCatalogue.h"
#include "garage/oflinebikes.h"

namespace dl {
namespace {

TEST(VehicleCatalogue, EighteenCaptionsInThePickersOrderEachWithItsOwnOfflineField) {
    const char* captions[] = {"SMX",    "TRAIL", "STUNT",  "SCOOTER", "QUAD",   "PIT BIKE", "SPORT",  "BRAZIL", "DAX",
                              "E-BIKE", "SM",    "MXE-01", "MXE-02",  "MXE-03", "MXE-04",   "MXE-05", "MXE-06", "KART"};
    const auto& rows = vehicleCatalogue();
    ASSERT_EQ(rows.size(), std::size(captions));
    oflinebikes ob;
    std::set<const Template*> fields;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].caption, captions[i]);
        EXPECT_EQ(findVehicleKind(captions[i]), &rows[i]);
        const Template* field = ob.templateFor(captions[i]);
        EXPECT_NE(field, nullptr) << captions[i];
        EXPECT_TRUE(fields.insert(field).second) << captions[i];
        // A kind is built from its tuning file, or has neither.
        EXPECT_EQ(rows[i].buildable(), !rows[i].tuningFile.empty()) << captions[i];
    }
    for (const char* unknown : {"smx", "SMX ", "", "MXE-07"}) {
        EXPECT_EQ(findVehicleKind(unknown), nullptr) << unknown;
        EXPECT_EQ(ob.templateFor(unknown), nullptr) << unknown;
    }
}

}  // namespace
}  // namespace dl
