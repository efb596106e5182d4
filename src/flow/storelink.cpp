/*
 * Chooses the page by platform name once, on waking, and Open uses that choice from then on.
 */
#include "flow/storelink.h"

#include "platform/engine/World.h"
#include "platform/ui/Browser.h"

namespace dl {

void storelink::awake() { page_ = world().platformName == "iOS" ? iosPage : otherPage; }
void storelink::Open() { openInBrowser(world(), page_); }

}  // namespace dl
