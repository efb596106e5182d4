#pragma once
// The room chat of the online ride: a CHAT button (`openboton`) opens the panel `chat`, which
// holds the window `chatcontent`, the field `chatinput` and the `send` button; `closeboton` closes
// it. The Chat behaviour sits on `Chat`, a scene object of its own networked identity.
#include "platform/net/Protocol.h"

namespace dl {

class World;
class Node;

// The chat's object: a scene object, so the same id on every client of the room.
inline constexpr net::ObjectId kChatObject = 1;

// Builds the online ride's chat under the scene's root.
void buildOnlineChat(World& world, Node& scene);

}  // namespace dl
