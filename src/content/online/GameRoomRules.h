#pragma once
// What the game's rooms allow, for any server the game's players meet on (the one a game starts
// for itself, or dirtline-rooms): a networked object per vehicle kind, room names as long as the
// lobby's field takes, nicknames only as the name editor makes them, and chat lines only one
// line long under the sender's own bold nickname. The client reads the same headers.
#include <cstddef>

#include "online/ChatLine.h"
#include "online/Nickname.h"
#include "profile/VehicleKinds.h"
#include "server/ServerSettings.h"

namespace dl {

// The lobby's room-name field and the server count it alike, in characters.
inline constexpr std::size_t kRoomNameCharacters = 32;

inline void applyGameRoomRules(server::ServerSettings& s) {
    s.allowedTemplates.assign(kinds::all.begin(), kinds::all.end());
    s.maxRoomNameCharacters = kRoomNameCharacters;
    s.chatMethod = chatline::method;
    s.chatOpen = chatline::open;
    s.chatClose = chatline::close;
    s.chatMessageAllowed = chatline::validMessage;
    s.nicknameAllowed = nickname::valid;
    s.nicknameKey = nickname::key;
    s.nicknameVariant = nickname::variant;
}

}  // namespace dl
