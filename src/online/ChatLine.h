#pragma once
// How a room chat line travels: the remote call every client of the room hears, and the bold
// nickname every line begins with ("<b>nickname:</b>message"). The room server checks that
// opening against the sender's own nickname, so both sides read these.
namespace dl::chatline {

inline constexpr const char* method = "SendMessage";
inline constexpr const char* open = "<b>";
inline constexpr const char* close = ":</b>";

}  // namespace dl::chatline
