#pragma once
// The player's name in rooms: loaded from the profile or generated on first start ("Player 042"),
// edited in a panel that refuses what would not be a name, and published as the service's
// nickname wrapped in the colour tags of "naco". It sits in a scene shown before a room is
// joined, so the nickname travels with the join.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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

    static constexpr std::size_t maxNameUnits = 15;
    struct NameColour {
        std::string_view open, close;
    };
    // "naco" 0-6: the tags around the name.
    static constexpr std::array<NameColour, 7> nameColours{{
        {"<color=#ffffff>", "</color=#ffffff>"},
        {"<color=#000000>", "</color=#000000>"},
        {"<color=#00ff00>", "</color=#00ff00>"},
        {"<color=#ffff00>", "</color=#ffff00>"},
        {"<color=#ff0000>", "</color=#ff0000>"},
        {"<color=#ff00ff>", "</color=#ff00ff>"},
        {"<color=#0060ff>", "</color=#0060ff>"},
    }};

    void awake() override;
    void OnEdit();
    void OffEdit();
    void OnUsernameInputValueChanged();
    void Cambiar();
    void Richname();

    // Whether a typed text may become a name: at most 15 UTF-16 units, no "<" or ">".
    static bool validName(std::string_view text);
    // A text's length in UTF-16 units, as the name editor counts it.
    static int utf16Length(std::string_view utf8);
};

}  // namespace dl
