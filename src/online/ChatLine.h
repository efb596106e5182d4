#pragma once
// How a room chat line travels: the remote call every client of the room hears, and the line
// itself, the bold nickname then the message ("<b>nickname:</b>message"). A line is one line:
// its message holds no line break or other control character, so it cannot open a second line
// under another player's name, and at most 200 characters. The client and the room server
// (through GameRoomRules.h) read this one rule. Header-only, so the server needs nothing else of
// the game.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/Utf8.h"

namespace dl::chatline {

inline constexpr const char* method = "SendMessage";
inline constexpr const char* open = "<b>";
inline constexpr const char* close = ":</b>";
inline constexpr std::size_t maxMessageCharacters = 200;

inline bool validMessage(std::string_view message) {
    return utf8::characters(message) <= maxMessageCharacters && !utf8::hasControl(message);
}

// What the client sends for what was typed: each control character (a pasted line break) a
// space, and no more than the limit, never cutting a character in half.
inline std::string message(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size();) {
        const utf8::Decoded d = utf8::decode(typed, i);
        if (d.valid && !utf8::isControl(d.code)) out.append(typed.substr(i, d.bytes));
        else out += ' ';
        i += d.bytes;
    }
    return std::string(utf8::firstCharacters(out, maxMessageCharacters));
}

inline std::string line(std::string_view nickname, std::string_view message) {
    return std::string(open) + std::string(nickname) + close + std::string(message);
}

}  // namespace dl::chatline
