#include "online/PlayerNameManager.h"

#include <cstdio>

#include "online/Nickname.h"

#include "platform/engine/Node.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/ui/widgets/Button.h"
#include "profile/ProfileKeys.h"

namespace dl {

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
    // Stored so that the next activation takes the branch above and keeps the same name.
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
    caracteres = static_cast<int>(utf8::utf16Units(text));
    const bool valid = nickname::validName(text);
    if (error) error->setActive(!valid);
    if (ok) ok->setActive(valid);
}

void PlayerNameManager::Cambiar() {
    // The confirm control is hidden for a bad text; a call that comes anyway stores nothing.
    if (!usernameInput || !nickname::validName(usernameInput->text)) return;
    name = usernameInput->text;
    if (nametexto) nametexto->text = name;
    profile::keys::username.set(world().profile(), name);
    Richname();
    OffEdit();
}

void PlayerNameManager::Richname() {
    const int naco = profile::keys::naco.get(world().profile());
    if (naco >= 0 && naco < static_cast<int>(nickname::colours.size())) {
        // A stored name the editor would refuse today is kept as stored; what goes out obeys.
        rname = nickname::wrap(nickname::publishable(name), nickname::colours[static_cast<std::size_t>(naco)]);
        const Vec4* widgetColours[] = {&blanco, &negro, &verde, &amarillo, &rojo, &rosa, &azul};
        const Vec4& colour = *widgetColours[naco];
        if (nametexto) nametexto->color = colour;
        if (inpttexto) inpttexto->color = colour;
    }
    // Outside the table the name keeps the tags it had (none if it never had any).
    if (auto* service = world().service<net::RoomService>()) service->setNickname(rname);
}

}  // namespace dl
