#pragma once
// What the game's rooms allow, for any server the game's players meet on (the one a game starts
// for itself, or dirtline-rooms): a networked object per vehicle kind, and chat lines only under
// the sender's own bold nickname.
#include "online/ChatLine.h"
#include "profile/VehicleKinds.h"
#include "server/RoomServer.h"

namespace dl {

inline void applyGameRoomRules(server::ServerSettings& s) {
    s.allowedTemplates.assign(kinds::all.begin(), kinds::all.end());
    s.chatMethod = chatline::method;
    s.chatOpen = chatline::open;
    s.chatClose = chatline::close;
}

}  // namespace dl
