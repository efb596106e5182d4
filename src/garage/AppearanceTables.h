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

#include "garage/PickerCaptions.h"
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

// The colours the pickers' captions name.
inline constexpr std::array<NamedColour, 12> captionColours{{
    {"RED", 0.85f, 0.08f, 0.08f},
    {"BLUE", 0.08f, 0.30f, 0.85f},
    {"GREEN", 0.10f, 0.65f, 0.20f},
    {"YELLOW", 1.00f, 0.82f, 0.05f},
    {"BLACK", 0.05f, 0.05f, 0.05f},
    {"WHITE", 0.95f, 0.95f, 0.95f},
    {"ORANGE", 1.00f, 0.45f, 0.00f},
    {"PINK", 1.00f, 0.45f, 0.70f},
    {"PURPLE", 0.45f, 0.15f, 0.70f},
    {"GOLD", 0.95f, 0.70f, 0.15f},
    {"SMOKE", 0.20f, 0.20f, 0.24f},
    {"NONE", 0.85f, 0.62f, 0.48f},  // no gloves: bare hands
}};

// The colours of a picker's captions, option 0 first; a caption the list lacks is white (the
// paint's "CUSTOM": the free colour's overlays over a white base).
template <std::size_t N>
constexpr std::array<NamedColour, N> coloursOf(const std::array<std::string_view, N>& captions) {
    std::array<NamedColour, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = {captions[i], 1, 1, 1};
        for (const NamedColour& c : captionColours)
            if (c.caption == captions[i]) out[i] = c;
    }
    return out;
}

// The helmet dropdown's colour options, index 0 first: the defaults of hcolor1 ... hcolor9.
inline constexpr auto helmetColours = coloursOf<9>(
    {"YELLOW", "BLUE", "GREEN", "RED", "WHITE", "BLACK", "ORANGE", "PINK", "PURPLE"});

// Each picker's captions (PickerCaptions.h) in its option order, so what a caption says is the
// colour its index shows. An applier's colour fields take them through its slot table: option i
// fills the field its table gives for i (quadColours[0] is qadcolor2).
inline constexpr auto paintColours = coloursOf<7>(captions::paint);
inline constexpr auto kartColours = coloursOf<4>(captions::kartColour);
inline constexpr auto glovesColours = coloursOf<3>(captions::gloves);
inline constexpr auto gogglesColours = coloursOf<3>(captions::goggles);
inline constexpr auto pitBikeColours = coloursOf<5>(captions::pitBike);
inline constexpr auto quadColours = coloursOf<7>(captions::quad);
inline constexpr auto scooterColours = coloursOf<7>(captions::scooter);
inline constexpr auto sportColours = coloursOf<7>(captions::sport);
// The stunt frame's options ("stconum"): its eight fill stuntcolor1 ... stuntcolor8, which the
// plastics ("stconumpl") pick from in their own order.
inline constexpr auto stuntColours = coloursOf<8>(captions::stuntFrame);

}  // namespace dl
