#pragma once
// The player's name in rooms: loaded from the profile or generated on first start ("Player 042"),
// edited in a panel that refuses what would not be a name (online/Nickname.h, the rule the room
// server keeps too), and published as the service's nickname wrapped in the colour tags of
// "naco". It sits in a scene shown before a room is joined, so the nickname travels with the join.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class Node;

class PlayerNameManager : public Behaviour {
public:
    Ref<InputField> usernameInput;
    Ref<Text> nametexto;
    Ref<Text> inpttexto;
    Node* error = nullptr;    // the invalid-name hint
    Node* ok = nullptr;       // the confirm control; a Button on it is bound to Cambiar
    Node* newname = nullptr;  // the name-editing panel
    Vec4 blanco{1, 1, 1, 1}, negro{0, 0, 0, 1}, verde{0, 1, 0, 1}, amarillo{1, 1, 0, 1}, rojo{1, 0, 0, 1},
        rosa{1, 0, 1, 1}, azul{0, 0.376f, 1, 1};

    std::string name;
    std::string rname;
    int caracteres = 0;

    void awake() override;
    void OnEdit();
    void OffEdit();
    void OnUsernameInputValueChanged();
    void Cambiar();
    void Richname();
};

}  // namespace dl
