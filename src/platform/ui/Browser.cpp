/*
 * Hands a link to the World's openUrl hook once its scheme, length and characters have passed a
 * plain check.
 */
#include "platform/ui/Browser.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace dl {

bool openableAddress(const std::string& address) {
    const bool scheme = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    if (!scheme || address.size() > 2048) return false;
    // Unsigned, so UTF-8 bytes above 0x7f compare as large values and pass.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return address.find("://") + 3 < address.size();
}

void openInBrowser(World& world, const std::string& address) {
    if (!openableAddress(address)) {
        log::warning("Not opening the link: its address is not an http or https address");
        return;
    }
    log::info("Opening " + address);
    if (world.openUrl) world.openUrl(address);
}

}  // namespace dl
