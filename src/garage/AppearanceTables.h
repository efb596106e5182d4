#pragma once
// What a stored appearance index selects. Each applier keeps its index table as one array of
// positions into its own colour or material list, read through slotOf(). A value from elsewhere
// than the profile (a room's appearance record) goes through the same array or the applier's
// apply(), so a rider looks alike wherever the value came from.
//
// Orders the stored profiles fix:
// - helmet colours hcolor1 ... hcolor9 are the helmet dropdown's captions for options 0-8, in order
//   (helmetColours below); option 9 is "ROX" in the free helmet colour;
// - the pit bike's and the quad's option 0 is their second colour and option 1 their first;
// - the stunt frame's option 0 is stuntcolor5 and its plastics' option 0 is stuntcolor8.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/engine/Math.h"

namespace dl {

// The position a stored value selects in a table; -1 for a value the table does not list.
template <std::size_t N>
constexpr int slotOf(const std::array<int, N>& slots, int value) {
    return value >= 0 && value < static_cast<int>(N) ? slots[static_cast<std::size_t>(value)] : -1;
}

struct NamedColour {
    std::string_view caption;
    float r, g, b;
    Vec4 rgba() const { return {r, g, b, 1.0f}; }
};

// The helmet dropdown's colour options, index 0 first: the defaults of hcolor1 ... hcolor9.
inline constexpr std::array<NamedColour, 9> helmetColours{{
    {"YELLOW", 1.00f, 0.82f, 0.05f},
    {"BLUE", 0.08f, 0.30f, 0.85f},
    {"GREEN", 0.10f, 0.65f, 0.20f},
    {"RED", 0.85f, 0.08f, 0.08f},
    {"WHITE", 0.95f, 0.95f, 0.95f},
    {"BLACK", 0.05f, 0.05f, 0.05f},
    {"ORANGE", 1.00f, 0.45f, 0.00f},
    {"PINK", 1.00f, 0.45f, 0.70f},
    {"PURPLE", 0.45f, 0.15f, 0.70f},
}};

// The option pickers' captions and colours for the other appearance keys, option 0 first. An
// applier's colour fields take them through its slot table: option i fills the field its table
// gives for i (quadColours[0] is qadcolor2).
inline constexpr std::array<NamedColour, 6> paintColours{{
    // "numcol" 0-5; 6 is "CUSTOM", the free colour over a white base.
    {"ORANGE", 0.95f, 0.45f, 0.05f},
    {"BLUE", 0.10f, 0.30f, 0.85f},
    {"RED", 0.85f, 0.08f, 0.08f},
    {"GREEN", 0.15f, 0.70f, 0.20f},
    {"YELLOW", 1.00f, 0.82f, 0.05f},
    {"BLACK", 0.07f, 0.07f, 0.08f},
}};
inline constexpr NamedColour customPaintBase{"CUSTOM", 0.95f, 0.95f, 0.95f};
inline constexpr std::array<NamedColour, 3> gogglesColours{{
    {"ORANGE", 1.00f, 0.55f, 0.10f},
    {"SMOKE", 0.20f, 0.20f, 0.24f},
    {"BLUE", 0.20f, 0.55f, 1.00f},
}};
inline constexpr std::array<NamedColour, 3> glovesColours{{
    // "glovnum" 0 is no gloves: bare hands.
    {"NONE", 0.85f, 0.62f, 0.48f},
    {"BLACK", 0.07f, 0.07f, 0.08f},
    {"WHITE", 0.95f, 0.95f, 0.95f},
}};
inline constexpr std::array<NamedColour, 4> kartColours{{
    {"RED", 0.90f, 0.10f, 0.15f},
    {"BLUE", 0.10f, 0.30f, 0.85f},
    {"YELLOW", 1.00f, 0.82f, 0.05f},
    {"GREEN", 0.15f, 0.70f, 0.20f},
}};
inline constexpr std::array<NamedColour, 5> pitBikeColours{{
    {"GREEN", 0.20f, 0.75f, 0.20f},
    {"ORANGE", 0.95f, 0.45f, 0.05f},
    {"BLUE", 0.10f, 0.30f, 0.85f},
    {"RED", 0.85f, 0.08f, 0.08f},
    {"WHITE", 0.95f, 0.95f, 0.95f},
}};
inline constexpr std::array<NamedColour, 7> quadColours{{
    {"BLUE", 0.15f, 0.45f, 0.85f},
    {"RED", 0.85f, 0.08f, 0.08f},
    {"YELLOW", 1.00f, 0.82f, 0.05f},
    {"GREEN", 0.15f, 0.70f, 0.20f},
    {"ORANGE", 0.95f, 0.45f, 0.05f},
    {"BLACK", 0.07f, 0.07f, 0.08f},
    {"WHITE", 0.95f, 0.95f, 0.95f},
}};
inline constexpr std::array<NamedColour, 7> scooterColours{{
    {"WHITE", 0.95f, 0.95f, 0.93f},
    {"RED", 0.85f, 0.08f, 0.08f},
    {"MINT", 0.55f, 0.90f, 0.75f},
    {"YELLOW", 1.00f, 0.82f, 0.05f},
    {"BLUE", 0.10f, 0.30f, 0.85f},
    {"BLACK", 0.07f, 0.07f, 0.08f},
    {"PINK", 1.00f, 0.45f, 0.70f},
}};
inline constexpr std::array<NamedColour, 7> sportColours{{
    {"RED", 0.85f, 0.08f, 0.08f},
    {"BLUE", 0.10f, 0.30f, 0.85f},
    {"YELLOW", 1.00f, 0.82f, 0.05f},
    {"GREEN", 0.15f, 0.70f, 0.20f},
    {"WHITE", 0.95f, 0.95f, 0.95f},
    {"BLACK", 0.07f, 0.07f, 0.08f},
    {"ORANGE", 0.95f, 0.45f, 0.05f},
}};
// The stunt frame picker's options ("stconum"); its eight cover stuntcolor1 ... stuntcolor8, so
// the plastics picker ("stconumpl") names the same colours in its own table's order.
inline constexpr std::array<NamedColour, 8> stuntColours{{
    {"BLACK", 0.07f, 0.07f, 0.08f},
    {"RED", 0.85f, 0.08f, 0.08f},
    {"BLUE", 0.10f, 0.30f, 0.85f},
    {"GREEN", 0.15f, 0.70f, 0.20f},
    {"YELLOW", 1.00f, 0.82f, 0.05f},
    {"ORANGE", 0.95f, 0.45f, 0.05f},
    {"PURPLE", 0.45f, 0.15f, 0.70f},
    {"WHITE", 0.95f, 0.95f, 0.95f},
}};

}  // namespace dl
