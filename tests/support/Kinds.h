#pragma once
// The vehicle kinds for tables of tests, from the catalogue, and a test name for a caption.
#include <cctype>
#include <string>
#include <vector>

#include "content/vehicle/VehicleCatalogue.h"

namespace dl::test {

inline std::vector<std::string> twoWheeledKinds() {
    std::vector<std::string> out;
    for (const VehicleKind& k : vehicleCatalogue())
        if (k.layout == RigLayout::Bike && k.buildable()) out.emplace_back(k.caption);
    return out;
}

// "PIT BIKE" becomes PIT_BIKE: test names take letters and digits only.
inline std::string kindTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

}  // namespace dl::test
