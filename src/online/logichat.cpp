/*
 * Routes opening and closing through one method, so the open button is always set opposite to the
 * panel and close button.
 */
#include "online/logichat.h"

#include "platform/engine/Node.h"

namespace dl {

void logichat::awake() { CloseChat(); }
void logichat::OpenChat() { show(true); }
void logichat::CloseChat() { show(false); }

void logichat::show(bool open) {
    if (chat) chat->setActive(open);
    if (closeboton) closeboton->setActive(open);
    if (openboton) openboton->setActive(!open);
}

}  // namespace dl
