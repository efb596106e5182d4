#pragma once
// The eighteen vehicle-kind captions, as the kind picker offers them and the profile stores them
// under "numbie" (ProfileKeys.h); the one place a caption is spelled. Header-only, so the room
// server can allow exactly these templates without linking the game; the vehicle catalogue gives
// each its meaning, the garage's kind table its fields.
#include <array>
#include <string_view>

namespace dl::kinds {

inline constexpr std::string_view smx = "SMX";
inline constexpr std::string_view trail = "TRAIL";
inline constexpr std::string_view stunt = "STUNT";
inline constexpr std::string_view scooter = "SCOOTER";
inline constexpr std::string_view quad = "QUAD";
inline constexpr std::string_view pitBike = "PIT BIKE";
inline constexpr std::string_view sport = "SPORT";
inline constexpr std::string_view brazil = "BRAZIL";
inline constexpr std::string_view dax = "DAX";
inline constexpr std::string_view eBike = "E-BIKE";
inline constexpr std::string_view supermoto = "SM";
inline constexpr std::string_view mxe1 = "MXE-01";
inline constexpr std::string_view mxe2 = "MXE-02";
inline constexpr std::string_view mxe3 = "MXE-03";
inline constexpr std::string_view mxe4 = "MXE-04";
inline constexpr std::string_view mxe5 = "MXE-05";
inline constexpr std::string_view mxe6 = "MXE-06";
inline constexpr std::string_view kart = "KART";

// In the picker's order.
inline constexpr std::array<std::string_view, 18> all{smx,   trail,  stunt, scooter, quad,      pitBike,
                                                      sport, brazil, dax,   eBike,   supermoto, mxe1,
                                                      mxe2,  mxe3,   mxe4,  mxe5,    mxe6,      kart};

}  // namespace dl::kinds
