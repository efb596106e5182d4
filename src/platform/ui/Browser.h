#pragma once
// Opening an address in the system browser. The window's program hands World::openUrl a way to
// do it (useSystemBrowser, ui/draw); without one (headless runs, tests) the address is only logged.
#include <string>

namespace dl {

class World;

// Logs "Opening <address>" and opens it; an empty address or one that is not http(s) with no
// spaces or control characters is refused with a log line instead.
void openInBrowser(World& world, const std::string& address);
// Whether an address is fit to hand to the browser.
bool openableAddress(const std::string& address);

}  // namespace dl
