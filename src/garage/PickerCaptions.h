#pragma once
// The captions of the garage dropdowns whose lists are laid out rather than built by their
// picker, option 0 first. Each list offers exactly the indices its key holds, and each caption
// names what the showroom shows for that index, so the colours laid out for the appliers must be
// the ones named here (the helmet's are AppearanceTables' helmetColours).
#include <array>
#include <string_view>

namespace dl::captions {

using Caption = std::string_view;

// "numcol": paint sets 0-5, then 6 the free colour of the sliders.
inline constexpr std::array<Caption, 7> paint{"RED", "BLUE", "GREEN", "YELLOW", "BLACK", "WHITE", "CUSTOM"};
inline constexpr std::array<Caption, 2> tyres{"MOTOCROSS", "SUPERMOTO"};                    // "numtire"
inline constexpr std::array<Caption, 4> kartColour{"RED", "BLUE", "YELLOW", "BLACK"};       // "kartcolor"
inline constexpr std::array<Caption, 3> kartMotor{"LEVEL 1", "LEVEL 2", "LEVEL 3"};         // "kartmotor"
inline constexpr std::array<Caption, 3> gloves{"NONE", "BLACK", "WHITE"};                   // "glovnum"
inline constexpr std::array<Caption, 3> goggles{"SMOKE", "BLUE", "GOLD"};                   // "hnumcolgss"
inline constexpr std::array<Caption, 5> pitBike{"RED", "WHITE", "BLUE", "GREEN", "BLACK"};  // "pbnum"
inline constexpr std::array<Caption, 7> quad{"RED", "WHITE", "BLUE", "GREEN", "YELLOW", "BLACK", "ORANGE"};  // "quanum"
inline constexpr std::array<Caption, 7> scooter{"WHITE",  "RED",   "BLUE", "GREEN",
                                                "YELLOW", "BLACK", "PINK"};  // "scutcnu"
inline constexpr std::array<Caption, 7> sport{"RED",    "BLUE",  "WHITE", "BLACK",
                                              "YELLOW", "GREEN", "ORANGE"};  // "sportnum"
// "stconum" (frame and rims) and "stconumpl" (plastics).
// The frame and the plastics pick from the same eight stunt colours in different orders; both
// lists name what their index shows (frame 0 and plastics 5 the same black, frame 7 and
// plastics 0 the same white).
inline constexpr std::array<Caption, 8> stuntFrame{"BLACK",  "RED",    "BLUE",   "GREEN",
                                                   "YELLOW", "ORANGE", "PURPLE", "WHITE"};
inline constexpr std::array<Caption, 8> stuntPlastics{"WHITE",  "RED",   "BLUE",   "GREEN",
                                                      "YELLOW", "BLACK", "ORANGE", "PURPLE"};
// "naco": the colours a name takes in rooms, in the order of their colour tags.
inline constexpr std::array<Caption, 7> nameColour{"WHITE", "BLACK", "GREEN", "YELLOW", "RED", "PINK", "BLUE"};
// Helmet 9, offered once "helmetmod" is bought.
inline constexpr Caption roxHelmet = "ROX";

}  // namespace dl::captions
