#pragma once
// The player's name in the lobby: shown in the name colour under the room list, with a panel to
// change it. The name is published as the nickname here, before any room is joined.
namespace dl {

class Node;

void buildNameEditor(Node& canvas);

}  // namespace dl
