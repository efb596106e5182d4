#include "online/PlayerNameManager.h"

#include <cstdio>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/ui/widgets/Button.h"
#include "profile/ProfileKeys.h"

namespace dl {

int PlayerNameManager::utf16Length(std::string_view utf8) {
    int units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte adds nothing
        units += c >= 0xF0 ? 2 : 1;        // beyond the basic plane: a surrogate pair
    }
    return units;
}

bool PlayerNameManager::validName(std::string_view text) {
    return utf16Length(text) <= static_cast<int>(maxNameUnits) && text.find_first_of("<>") == std::string_view::npos;
}

void PlayerNameManager::awake() {
    if (usernameInput) usernameInput->onValueChanged.add([this](const std::string&) { OnUsernameInputValueChanged(); });
    if (ok)
        if (auto* b = ok->getComponent<Button>()) b->onClick.add([this] { Cambiar(); });

    ProfileStore& store = world().profile();
    if (profile::keys::username.has(store)) {
        name = profile::keys::username.get(store);
        if (nametexto) nametexto->text = name;
        Richname();
        return;
    }
    char generated[16];
    std::snprintf(generated, sizeof generated, "Player %03d", world().random().range(0, 1000));
    name = generated;
    if (nametexto) nametexto->text = name;
    Richname();
    profile::keys::username.set(store, name);
}

void PlayerNameManager::OnEdit() {
    if (newname) newname->setActive(true);
    if (usernameInput) usernameInput->setText(name);
}

void PlayerNameManager::OffEdit() {
    if (newname) newname->setActive(false);
}

void PlayerNameManager::OnUsernameInputValueChanged() {
    const std::string text = usernameInput ? usernameInput->text : std::string();
    caracteres = utf16Length(text);
    const bool valid = validName(text);
    if (error) error->setActive(!valid);
    if (ok) ok->setActive(valid);
}

void PlayerNameManager::Cambiar() {
    // The confirm control is hidden for a bad text; a call that comes anyway stores nothing.
    if (!usernameInput || !validName(usernameInput->text)) return;
    name = usernameInput->text;
    if (nametexto) nametexto->text = name;
    profile::keys::username.set(world().profile(), name);
    Richname();
    OffEdit();
}

void PlayerNameManager::Richname() {
    const int naco = profile::keys::naco.get(world().profile());
    if (naco >= 0 && naco < static_cast<int>(nameColours.size())) {
        const NameColour& c = nameColours[static_cast<std::size_t>(naco)];
        rname = std::string(c.open) + name + std::string(c.close);
        const Vec4* widgetColours[] = {&blanco, &negro, &verde, &amarillo, &rojo, &rosa, &azul};
        const Vec4& colour = *widgetColours[naco];
        if (nametexto) nametexto->color = colour;
        if (inpttexto) inpttexto->color = colour;
    }
    // Outside the table the name keeps the tags it had (none if it never had any).
    if (auto* service = world().service<net::RoomService>()) service->setNickname(rname);
}

}  // namespace dl
