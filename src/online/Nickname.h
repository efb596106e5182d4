#pragma once
// A player's nickname in rooms: the name typed in the name editor wrapped in the colour tags of
// the chosen name colour ("naco"). A name is at most 15 UTF-16 units with no '<', '>' or
// control character; the editor refuses anything else and the room server (through
// GameRoomRules.h) takes no other nickname, so both read this one rule. No two players of one
// room show the same name: the room server shows a later one under a numbered variant ("Player
// 042 (2)"), so an honest player whose random name another already holds still rides and chats
// under a name of its own. Header-only, so the server needs nothing else of the game.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Utf8.h"

namespace dl::nickname {

inline constexpr std::size_t maxNameUnits = 15;

struct Colour {
    std::string_view open, close;
};
// "naco" 0-6: the tags around the name.
inline constexpr std::array<Colour, 7> colours{{
    {"<color=#ffffff>", "</color=#ffffff>"},
    {"<color=#000000>", "</color=#000000>"},
    {"<color=#00ff00>", "</color=#00ff00>"},
    {"<color=#ffff00>", "</color=#ffff00>"},
    {"<color=#ff0000>", "</color=#ff0000>"},
    {"<color=#ff00ff>", "</color=#ff00ff>"},
    {"<color=#0060ff>", "</color=#0060ff>"},
}};

inline bool validName(std::string_view name) {
    return utf8::utf16Units(name) <= maxNameUnits && name.find_first_of("<>") == std::string_view::npos &&
           !utf8::hasControl(name);
}

// A name the editor would take, made of one that it would not (a profile written before the rule
// was this strict keeps its name; only what is published changes): what breaks the rule goes,
// and the rest is cut to fit.
inline std::string publishable(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const utf8::Decoded d = utf8::decode(name, i);
        if (d.valid && !utf8::isControl(d.code) && name[i] != '<' && name[i] != '>')
            out.append(name.substr(i, d.bytes));
        i += d.bytes;
    }
    return std::string(utf8::firstUtf16Units(out, maxNameUnits));
}

inline std::string wrap(std::string_view name, const Colour& c) {
    return std::string(c.open) + std::string(name) + std::string(c.close);
}

// The colour whose tags wrap the text, if any.
inline const Colour* colourOf(std::string_view nickname) {
    for (const Colour& c : colours)
        if (nickname.size() >= c.open.size() + c.close.size() && nickname.starts_with(c.open) &&
            nickname.ends_with(c.close))
            return &c;
    return nullptr;
}

// The name inside a nickname the game makes; none for any other text.
inline std::optional<std::string_view> nameOf(std::string_view nickname) {
    const Colour* c = colourOf(nickname);
    if (!c) return std::nullopt;
    std::string_view name = nickname.substr(c->open.size(), nickname.size() - c->open.size() - c->close.size());
    if (!validName(name)) return std::nullopt;
    return name;
}

// Empty until a name colour was ever valid, as the name editor leaves it.
inline bool valid(std::string_view nickname) { return nickname.empty() || nameOf(nickname).has_value(); }

// What two players of one room may not share: the name, whatever its colour.
inline std::string key(std::string_view nickname) {
    const auto name = nameOf(nickname);
    return std::string(name ? *name : nickname);
}

// The n-th nickname of its name (n from 2): the name cut to leave room for " (n)", in the same
// colour; itself a nickname the rule takes.
inline std::string variant(std::string_view nickname, int n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    const auto name = nameOf(nickname);
    if (!name) return std::string(nickname) + suffix;
    return wrap(std::string(utf8::firstUtf16Units(*name, maxNameUnits - suffix.size())) + suffix, *colourOf(nickname));
}

}  // namespace dl::nickname
