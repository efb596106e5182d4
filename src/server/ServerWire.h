#pragma once
// Small helpers every source of the room server writes its messages and log lines with.
#include <string>
#include <string_view>

#include "platform/net/Protocol.h"

namespace dl::server {

using net::Op;
using net::Reader;
using net::Refusal;
using net::Writer;

inline net::Writer& begin(net::Writer& w, net::Op op) {
    w.begin(static_cast<std::uint8_t>(op));
    return w;
}

// A client's text as the log and refusals show it: quoted, cut short, and with no control
// character that could fake a line of its own.
inline std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 64;
    std::string out = "\"";
    for (char c : text.substr(0, kShown)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out + (text.size() > kShown ? "...\"" : "\"");
}

}  // namespace dl::server
